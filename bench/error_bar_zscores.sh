#!/usr/bin/env bash
# Whether DMC's error bars are honest: RUNS seeded runs (seeds 1 to RUNS,
# 100 by default) of h2qmc-scan, by default one short DMC walk at 0.74 and
# 1.4 Angstrom, each distance one replica of 200 walkers and 20,000 steps
# at the default time step (SCAN_OPTIONS replaces these options). At each
# distance the z-scores of the runs about their mean, z = (E - mean) /
# sigma, and against the exact energy, z = (E - exact) / sigma; their rms
# is 1 for error bars that are right, within about 1/sqrt(2 RUNS) (0.07
# for 100 runs), against the exact energy only where the time step's bias
# is well below sigma. Beside them the mean z-score against the exact
# energy (that bias in error bars), the scatter of the energies against
# the mean error bar, and the same over every DMC point of every run.
#
#   bench/error_bar_zscores.sh [build-dir]
#     (RUNS, JOBS=nproc runs at a time, THREADS=1 each, SCAN_OPTIONS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-100}
jobs=${JOBS:-$(nproc)}
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

read -ra options <<<"${SCAN_OPTIONS:-0.74 1.4 --method dmc --walkers 200 --replicas 1 --steps 20000 --target-error none}"
options+=(--threads "${THREADS:-1}" --quiet)
start=$SECONDS
echo "h2qmc-scan ${options[*]} --seed 1 ... $runs, $jobs at a time"
# Status 3: finished with a row marked !, still counted.
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c '"$0" "$@" --seed {} --csv "'"$work"'/seed-{}.csv" >/dev/null || [ $? -eq 3 ]' \
  "$scan" "${options[@]}"
python3 - "$work" "$runs" <<'PY'
import csv, math, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
rows = {}
for seed in range(1, runs + 1):
    for row in csv.DictReader(open(f"{work}/seed-{seed}.csv")):
        if row["method"] == "dmc" and row["exact_eV"]:
            rows.setdefault(row["distance_A"], []).append(row)
print("  R/A   runs  rms z about the mean  rms z against exact  mean z against exact  scatter/mean sigma  marked")
every_about, every_exact = [], []
for distance, r in rows.items():
    e = [float(x["energy_eV"]) for x in r]
    s = [float(x["error_eV"]) for x in r]
    exact = float(r[0]["exact_eV"])
    mean = statistics.fmean(e)
    # About the runs' own mean: n/(n - 1) of the squares is unbiased.
    about = [((a - mean) / b) ** 2 * len(e) / (len(e) - 1) for a, b in zip(e, s)]
    against = [((a - exact) / b) ** 2 for a, b in zip(e, s)]
    every_about += about
    every_exact += against
    bias = statistics.fmean((a - exact) / b for a, b in zip(e, s))
    marked = sum(1 for x in r if x["mark"])
    print(f"  {distance:<5} {len(e):5d}  {math.sqrt(statistics.fmean(about)):20.3f}"
          f"  {math.sqrt(statistics.fmean(against)):19.3f}  {bias:20.2f}"
          f"  {statistics.stdev(e) / statistics.fmean(s):18.3f}  {marked:6d}")
if len(rows) > 1:
    print(f"  every {len(every_exact):5d}  {math.sqrt(statistics.fmean(every_about)):20.3f}"
          f"  {math.sqrt(statistics.fmean(every_exact)):19.3f}")
PY
echo "$((SECONDS - start)) s"
