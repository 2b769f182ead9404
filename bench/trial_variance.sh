#!/usr/bin/env bash
# The local energy's variance of the optimised trial function against
# h2qmc's own (--trial h2qmc, beta 0.25/Angstrom): VMC of each at every distance of
# the default grid (0.4 to 3.0 Angstrom), on the same seed and the same
# walker-steps, E_VMC +- sigma, the variance and their ratio, against the
# bounds of a tenth from 0.4 to 1.6 Angstrom and a quarter beyond, where
# the bond is stretched. The optimised function's parameters are those its
# optimisation finds at each distance before the walk. Exit status 1 when
# a ratio misses its bound. About 15 s on 15 threads.
#
#   bench/trial_variance.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: REPLICAS=40, STEPS=2000 (a replica's
# production steps, each replica's, with no target error),
# WALKERS=250, THREADS=nproc, SEED=1, BETA=0.25 (the h2qmc function's),
# DISTANCES (none: the default grid), WORK (the folder the CSV files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
replicas=${REPLICAS:-40}
steps=${STEPS:-2000}
walkers=${WALKERS:-250}
threads=${THREADS:-$(nproc)}
seed=${SEED:-1}
beta=${BETA:-0.25}
distances=${DISTANCES:-}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

# Status 3: finished, with a row marked ! whose note the table prints.
finished_with_notes() {
  local status=$?
  [ "$status" -eq 3 ] || exit "$status"
}
for trial in h2qmc optimised; do
  start=$SECONDS
  family=(--trial "$trial")
  [ "$trial" = optimised ] || family+=(--beta "$beta")
  # shellcheck disable=SC2086
  echo "$scan $distances --method vmc ${family[*]} --walkers $walkers" \
    "--replicas $replicas --steps $steps --target-error none --seed $seed --threads $threads" >&2
  # shellcheck disable=SC2086
  "$scan" $distances --method vmc "${family[@]}" --walkers "$walkers" \
    --replicas "$replicas" --steps "$steps" --target-error none --seed "$seed" \
    --threads "$threads" --quiet \
    --verbose --csv "$work/vmc-$trial.csv" >"$work/vmc-$trial.txt" || finished_with_notes
  echo "$trial: $((SECONDS - start)) s" >&2
done

status=0
python3 - "$work" "$replicas" "$steps" <<'PY' || status=$?
import csv, sys
work, replicas, steps = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def rows(trial):
    with open(f"{work}/vmc-{trial}.csv") as f:
        return {float(r["distance_A"]): r for r in csv.DictReader(f) if r["method"] == "vmc"}

h2qmc, optimised = rows("h2qmc"), rows("optimised")
short = [d for t in (h2qmc, optimised) for d, r in t.items() if int(r["steps"]) != replicas * steps]
if short:
    sys.exit(f"fewer steps than asked for ({replicas} x {steps}) at {sorted(set(short))} A")
print(f"VMC, {replicas} replicas x {steps} steps of {h2qmc[min(h2qmc)]['walkers']} walkers "
      "(energies in eV, variances in eV^2):")
print("   R/A       h2qmc E_VMC    sigma  variance    optimised E_VMC    sigma  variance"
      "   ratio  bound")
missed = []
for d in sorted(h2qmc):
    s, o = h2qmc[d], optimised[d]
    ratio = float(o["variance_eV2"]) / float(s["variance_eV2"])
    bound = 0.1 if d <= 1.6 + 1e-9 else 0.25
    if ratio > bound:
        missed.append(d)
    print(f"  {d:4.2f}  {float(s['energy_eV']):15.4f}  {float(s['error_eV']):7.4f}"
          f"  {float(s['variance_eV2']):8.2f}  {float(o['energy_eV']):17.4f}"
          f"  {float(o['error_eV']):7.4f}  {float(o['variance_eV2']):8.3f}  {ratio:6.3f}"
          f"  {'1/10' if bound == 0.1 else '1/4'}{'' if ratio <= bound else ' MISSED'}")
for name, t in (("h2qmc", h2qmc), ("optimised", optimised)):
    for d in sorted(t):
        if t[d]["note"]:
            print(f"note: {name} {d:.2f} A: {t[d]['note']}")
print("every ratio within its bound" if not missed else f"bound missed at {missed} A")
print()
names = ("zeta_per_A", "core_A", "ionic_weight", "beta_per_A", "delta_per_A", "eta_per_A", "pair")
print("the optimised parameters:")
print("   R/A  " + "  ".join(f"{n:>12s}" for n in names))
for d in sorted(optimised):
    print(f"  {d:4.2f}  " + "  ".join(f"{float(optimised[d][n]):12.4f}" for n in names))
sys.exit(1 if missed else 0)
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
exit "$status"
