#!/usr/bin/env bash
# DMC's biases against the exact energies (the CSV's exact_eV): at 0.74 and
# 1.4 Angstrom, time steps of 0.01, 0.005 and 0.0025 per hartree (double,
# the default of h2qmc-scan, and half), each with 16 replicas of 500
# walkers and steps in proportion to 1/tau, so that each energy has about
# the same error (about 3 meV at the default STEPS); the linear
# extrapolation to zero time step of each pair t, 2t,
#   E0 = E(t) - t (E(2t) - E(t)) / t = 2 E(t) - E(2t),
# with its error; and the population's bias, 500 against 1000 walkers at
# 0.01 per hartree and 0.74 Angstrom. A long run, about 18 minutes on 15
# threads: not part of the tests.
#
#   bench/dmc_validate.sh [build-dir]   (build/ by default; STEPS=300000
#                                        steps at 0.01/hartree, THREADS=nproc)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
steps=${STEPS:-300000}
threads=${THREADS:-$(nproc)}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

# Status 3: finished, with a row marked ! whose note is printed below.
finished_with_notes() {
  local status=$?
  [ "$status" -eq 3 ] || exit "$status"
}

# scan NAME WALKERS TAU_PER_HARTREE STEPS DISTANCE...: one run into NAME.csv.
# No target error: every replica runs its full steps.
scan() {
  local name=$1 walkers=$2 tau=$3 steps=$4
  shift 4
  echo "$scan $* --method dmc --walkers $walkers --replicas 16 --dtau $tau --steps $steps" >&2
  "$scan" "$@" --method dmc --walkers "$walkers" --replicas 16 --dtau "$tau" --steps "$steps" \
    --target-error none --threads "$threads" --quiet --csv "$work/$name.csv" >/dev/null ||
    finished_with_notes
}
scan tau-0.01 500 0.01 "$steps" 0.74 1.4
scan tau-0.005 500 0.005 $((steps * 2)) 0.74 1.4
scan tau-0.0025 500 0.0025 $((steps * 4)) 0.74 1.4
scan walkers-1000 1000 0.01 $((steps / 2)) 0.74

python3 - "$work" "$hartree" <<'PY'
import csv, math, sys
work, hartree = sys.argv[1], float(sys.argv[2])

def rows(name):
    with open(f"{work}/{name}.csv") as f:
        return {float(r["distance_A"]): r for r in csv.DictReader(f)}

taus = (0.01, 0.005, 0.0025)
runs = {tau: rows(f"tau-{tau}") for tau in taus}
def energy(tau, d):
    r = runs[tau][d]
    return float(r["energy_eV"]), float(r["error_eV"])

print("DMC, 16 replicas of 500 walkers (energies in eV, differences in meV):")
print("   R/A  tau/Eh     steps     tau_eff/tau       E_DMC      error    exact   E-exact")
for d in (0.74, 1.4):
    for tau in taus:
        r = runs[tau][d]
        e, s = energy(tau, d)
        exact = float(r["exact_eV"])
        ratio = float(r["tau_eff_per_hartree"]) / float(r["dtau_per_hartree"])
        print(f"  {d:4.2f}  {tau:6.4f}  {int(r['steps']) // 16:7d}  {ratio:14.5f}  {e:10.4f}"
              f"  {1e3 * s:7.1f}  {exact:8.4f}  {1e3 * (e - exact):+7.1f}")
print()
print("linear extrapolation to tau = 0 from t and 2t, E0 = 2 E(t) - E(2t):")
print("   R/A  t/Eh          E0     error   E0-exact")
for d in (0.74, 1.4):
    exact = float(runs[0.01][d]["exact_eV"])
    for t in (0.005, 0.0025):
        e1, s1 = energy(t, d)
        e2, s2 = energy(2 * t, d)
        e0, s0 = 2 * e1 - e2, math.hypot(2 * s1, s2)
        print(f"  {d:4.2f}  {t:6.4f}  {e0:10.4f}  {1e3 * s0:7.1f}  {1e3 * (e0 - exact):+8.1f}")
print()
print("population at 0.01/Eh, 0.74 A:")
big = rows("walkers-1000")[0.74]
e500, s500 = energy(0.01, 0.74)
e1000, s1000 = float(big["energy_eV"]), float(big["error_eV"])
exact = float(big["exact_eV"])
print(f"   500 walkers  {e500:10.4f} +- {1e3 * s500:.1f} meV   E-exact {1e3 * (e500 - exact):+.1f} meV")
print(f"  1000 walkers  {e1000:10.4f} +- {1e3 * s1000:.1f} meV   E-exact {1e3 * (e1000 - exact):+.1f} meV")
print(f"  1000 - 500    {1e3 * (e1000 - e500):+.1f} +- {1e3 * math.hypot(s500, s1000):.1f} meV")
notes = [f"{n} {d}: {r['note']}" for n, rs in [*((f"tau {t}", runs[t]) for t in taus),
         ("walkers 1000", {0.74: big})] for d, r in rs.items() if r["note"]]
for n in notes:
    print("note:", n)
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg)"
