#!/usr/bin/env bash
# DMC against the exact Born-Oppenheimer energy at 0.74 and 1.4 Angstrom,
# REPLICAS replicas of 500 walkers, each a fixed number of steps, so that no
# replica's end depends on its own error estimate. With TRIAL=optimised
# (the default) at h2qmc-scan's default time step (0.04 per hartree):
# 20,000 steps a replica, 1.5e8 walker-steps, for an error near 0.5 meV
# from the cost constant the time-step bench measured; the mark is an error
# of at most 1 meV, each energy within 3 sigma of exact, in at most 10
# minutes on 15 processors (about 30 s). Exit status 1 when missed. With
# TRIAL=h2qmc, h2qmc's own function at 0.001 per hartree (a fifth of its
# default step, where dmc_validate.sh's slopes put its bias near 1 meV),
# 13,500,000 and 9,500,000 steps for an error near 1.8 meV: 1.7e11
# walker-steps, 70 minutes on 15 processors, marked at 2 meV.
#
#   bench/dmc_accuracy.sh [build-dir]   (build/ by default; REPLICAS=15,
#                                        THREADS=nproc, TRIAL=optimised;
#                                        SCALE=1 multiplies the steps)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
replicas=${REPLICAS:-15}
threads=${THREADS:-$(nproc)}
scale=${SCALE:-1}
trial=${TRIAL:-optimised}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

case $trial in
  optimised) time_step=() steps=(20000 20000) bound=0.001 ;;
  h2qmc)
    time_step=(--dtau 0.001)
    steps=(13500000 9500000) bound=0.002
    ;;
  *) echo "$0: TRIAL is optimised or h2qmc, not '$trial'" >&2; exit 2 ;;
esac
# Status 3: finished, with a row marked ! whose note is printed below.
finished_with_notes() {
  local status=$?
  [ "$status" -eq 3 ] || exit "$status"
}
# run DISTANCE STEPS_PER_REPLICA; with no target error every replica runs
# its full steps.
run() {
  local distance=$1 steps
  steps=$(awk -v s="$2" -v k="$scale" 'BEGIN { printf "%d", s * k }')
  local options=(--method dmc --trial "$trial" "${time_step[@]}" --walkers 500
    --replicas "$replicas" --steps "$steps" --target-error none --threads "$threads")
  echo "$scan $distance ${options[*]}" >&2
  "$scan" "$distance" "${options[@]}" --quiet \
    --csv "$work/accuracy-$distance.csv" >/dev/null || finished_with_notes
}
run 0.74 "${steps[0]}"
run 1.4 "${steps[1]}"

status=0
python3 - "$work" "$hartree" "$bound" <<'PY' || status=$?
import csv, sys
work, hartree, bound = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
missed = False
for d in ("0.74", "1.4"):
    with open(f"{work}/accuracy-{d}.csv") as f:
        r = next(csv.DictReader(f))
    if d == "0.74":
        print(f"DMC, {r['trial']} trial, tau {float(r['dtau_per_hartree']):.4g}/Eh,"
              " replicas of 500 walkers (energies in eV, differences in meV):")
        print("   R/A  steps/replica  walker-steps       E_DMC   error  scatter  tau_corr"
              "     exact   E-exact  (E-exact)/error")
    e, s, exact = float(r["energy_eV"]), float(r["error_eV"]), float(r["exact_eV"])
    replicas = int(r["replicas"])
    print(f"  {float(d):4.2f}  {int(r['steps']) // replicas:13d}  {float(r['walker_steps']):12.3e}"
          f"  {e:10.4f}  {1e3 * s:6.2f}  {1e3 * float(r['scatter_error_eV']):7.2f}"
          f"  {float(r['tau_corr_steps']):8.0f}  {exact:8.4f}  {1e3 * (e - exact):+8.2f}"
          f"  {(e - exact) / s:+15.2f}")
    if r["note"]:
        print("note:", d, r["note"])
    missed |= s > bound or abs(e - exact) > 3 * s
print(f"error at most {1e3 * bound:g} meV, every energy within 3 sigma of exact:",
      "MISSED" if missed else "met")
sys.exit(1 if missed else 0)
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
exit "$status"
