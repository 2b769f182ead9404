#!/usr/bin/env bash
# How the curve's constants' errors go with the number of points: the
# exact curve from 0.4 to 3.0 Angstrom at POINTS distances, each point
# with an error of 2 meV and Gaussian noise of that size (seeds 1 to
# SEEDS), read back with --analysis. For each count and constant: the
# bootstrap's error (the mean over the seeds), the scatter of the values
# over the seeds, and the mean (value - exact) / sigma.
#
#   bench/grid_density.sh [build-dir]    (build/ by default; 1 minute)
#
# Environment, with its defaults: POINTS="14 27 100 1000", SEEDS=5,
# QUANTITIES="R_e D_e ZPE D_0", THREADS=8, WORK (the folder the files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${THREADS:-8}
points=${POINTS:-14 27 100 1000}
seeds=${SEEDS:-5}
quantities=${QUANTITIES:-R_e D_e ZPE D_0}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

for n in $points; do
  for seed in $(seq 1 "$seeds"); do
    noisy_exact_curve "$n" "$seed" "$work/curve-$n-$seed.csv"
    status=0
    "$scan" --read "$work/curve-$n-$seed.csv" --threads "$threads" \
      --analysis "$work/analysis-$n-$seed.csv" >/dev/null || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { echo "$n points: status $status" >&2; exit 1; }
  done
done

python3 - "$work" "$points" "$seeds" "$quantities" <<'PY'
import csv, math, sys
work, points, seeds, quantities = sys.argv[1], sys.argv[2].split(), int(sys.argv[3]), sys.argv[4].split()
print(f"{'points':>7} " + " ".join(f"{q + ': error, scatter, mean z':>34}" for q in quantities))
for n in points:
    cells = []
    for q in quantities:
        values, errors, z = [], [], []
        for seed in range(1, seeds + 1):
            for r in csv.DictReader(open(f"{work}/analysis-{n}-{seed}.csv")):
                if r["quantity"] == q:
                    v, e, x = float(r["value"]), float(r["error"]), float(r["exact"])
                    f = float(r["fit_error"]) if r["fit_error"] else 0.0
                    values.append(v); errors.append(e); z.append((v - x) / math.hypot(e, f))
        mean = sum(values) / len(values)
        scatter = math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1))
        cells.append(f"{sum(errors) / len(errors):>12.4g} {scatter:>10.4g} {sum(z) / len(z):>+9.2f}")
    print(f"{n:>7} " + " ".join(f"{c:>34}" for c in cells))
PY
