#!/usr/bin/env bash
# Whether DMC's error bars are honest: RUNS seeded runs (seeds 1 to RUNS,
# 100 by default) of one short DMC walk at 0.74 and 1.4 Angstrom, each
# distance one replica of 200 walkers and 20,000 steps at the default time
# step, and at each distance the z-scores of the runs about their mean,
# z = (E - mean) / sigma; their rms is 1 for error bars that are right,
# within about 1/sqrt(2 RUNS) (0.07 for 100 runs). Beside it the mean
# z-score against the exact energy (the time step's bias in error bars)
# and the scatter of the energies against the mean error bar.
#
#   bench/error_bar_zscores.sh [build-dir]   (RUNS, JOBS=nproc in parallel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-100}
jobs=${JOBS:-$(nproc)}
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

options=(0.74 1.4 --method dmc --walkers 200 --replicas 1 --steps 20000 --target-error none
  --threads 1 --quiet)
echo "h2qmc-scan ${options[*]} --seed 1 ... $runs, $jobs at a time"
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c '"$0" "$@" --seed {} --csv "'"$work"'/seed-{}.csv" >/dev/null || [ $? -eq 3 ]' \
  "$scan" "${options[@]}"
python3 - "$work" "$runs" <<'PY'
import csv, math, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
rows = {}
for seed in range(1, runs + 1):
    for row in csv.DictReader(open(f"{work}/seed-{seed}.csv")):
        rows.setdefault(row["distance_A"], []).append(row)
print("  R/A   runs  rms z (about the mean)  mean z (against exact)  scatter/mean sigma")
for distance, r in rows.items():
    e = [float(x["energy_eV"]) for x in r]
    s = [float(x["error_eV"]) for x in r]
    exact = float(r[0]["exact_eV"])
    mean = statistics.fmean(e)
    # About the runs' own mean: n/(n - 1) of the squares is unbiased.
    rms = math.sqrt(sum(((a - mean) / b) ** 2 for a, b in zip(e, s)) / (len(e) - 1))
    bias = statistics.fmean((a - exact) / b for a, b in zip(e, s))
    print(f"  {distance:<5} {len(e):5d}  {rms:20.3f}  {bias:21.2f}  {statistics.stdev(e) / statistics.fmean(s):19.3f}")
PY
