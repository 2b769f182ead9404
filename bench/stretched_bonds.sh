#!/usr/bin/env bash
# The optimised trial function at stretched bonds against h2qmc's own
# (--trial h2qmc): VMC at DISTANCES over SEEDS seeds, each seed its own
# optimisation at every distance, as h2qmc-scan's defaults run them (250
# walkers x 4 replicas to 2 meV), and h2qmc's function on the same seeds
# (a fixed length, its variance alone being compared). It checks, run by
# run, that the optimised function's VMC variance is never above the lowest
# of h2qmc's at that distance, is at least 10 times below h2qmc's mean up to
# 5 Angstrom, and that its VMC energy is never more than 20 meV above the
# exact one; and says where a run fell back to h2qmc's function or kept its
# start. Exit status 1 when a check fails. About 2 minutes on 15 threads.
#
#   bench/stretched_bonds.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: DISTANCES="3.5 4.2 4.9 6.1 7.8 10"
# (Angstrom), SEEDS=20, H2QMC_STEPS=20000 (each h2qmc replica's VMC steps),
# JOBS=5 (runs at once) and THREADS=3 (each run's), WORK (the folder the
# CSV files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
distances=${DISTANCES:-3.5 4.2 4.9 6.1 7.8 10}
seeds=${SEEDS:-20}
h2qmc_steps=${H2QMC_STEPS:-20000}
jobs=${JOBS:-5}
threads=${THREADS:-3}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

# One run: TRIAL SEED. Status 3 (a row marked !) is a result, said below.
run() {
  local trial=$1 seed=$2 more=()
  [ "$trial" = optimised ] || more=(--steps "$h2qmc_steps" --target-error none)
  # shellcheck disable=SC2086
  "$scan" $distances --method vmc --trial "$trial" --seed "$seed" --threads "$threads" \
    --quiet "${more[@]}" --csv "$work/$trial-$seed.csv" >"$work/$trial-$seed.txt" ||
    [ $? -eq 3 ]
}
export -f run
export scan distances h2qmc_steps threads work
start=$SECONDS
for trial in optimised h2qmc; do
  seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c "run $trial {}"
done
echo "$((SECONDS - start)) s for $seeds seeds of both" >&2

status=0
python3 - "$work" "$seeds" <<'PY' || status=$?
import csv, statistics, sys
work, seeds = sys.argv[1], int(sys.argv[2])

def rows(trial, seed):
    with open(f"{work}/{trial}-{seed}.csv") as f:
        return {float(r["distance_A"]): r for r in csv.DictReader(f) if r["method"] == "vmc"}

optimised = [rows("optimised", s) for s in range(1, seeds + 1)]
h2qmc = [rows("h2qmc", s) for s in range(1, seeds + 1)]
failed = []
print("VMC over", seeds, "seeds (variances in eV^2, energies in meV above the exact):")
print("   R/A  h2qmc var: mean   lowest   optimised var: mean  highest   lowest ratio"
      "   E-exact: mean  highest  fell back  kept start")
for d in sorted(optimised[0]):
    hv = [float(r[d]["variance_eV2"]) for r in h2qmc]
    ov = [float(r[d]["variance_eV2"]) for r in optimised]
    above = [1e3 * (float(r[d]["energy_eV"]) - float(r[d]["exact_eV"])) for r in optimised]
    fell = sum(r[d]["trial"] == "h2qmc" for r in optimised)
    kept = sum("kept its start" in r[d]["note"] for r in optimised)
    ratio = statistics.mean(hv) / max(ov)
    print(f"  {d:5.2f}  {statistics.mean(hv):15.4g}  {min(hv):7.4g}  {statistics.mean(ov):20.4g}"
          f"  {max(ov):7.4g}  {ratio:13.1f}  {statistics.mean(above):14.2f}  {max(above):7.2f}"
          f"  {fell:9d}  {kept:10d}")
    if max(ov) > min(hv):
        failed.append(f"{d}: an optimised variance {max(ov):.4g} above h2qmc's {min(hv):.4g}")
    if d <= 5 and ratio < 10:
        failed.append(f"{d}: h2qmc's variance only {ratio:.1f} times an optimised one")
    if max(above) > 20:
        failed.append(f"{d}: an optimised VMC energy {max(above):.1f} meV above the exact")
for line in failed:
    print("MISSED", line)
sys.exit(1 if failed else 0)
PY
echo "$SECONDS s, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
exit "$status"
