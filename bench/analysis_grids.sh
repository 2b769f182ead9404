#!/usr/bin/env bash
# The curve's constants on grids coarse and fine, as --analysis writes
# them from DMC runs: for each grid each constant's (value - exact)/sigma,
# sigma the bootstrap's error and the fit's own together, and its mark.
# Every constant should lie within 3 sigma of the exact curve's, or be
# marked; on a fine grid the fit's own error of D_e, ZPE and D_0 should be
# under 1 cm^-1. A grid that cannot give the constants is refused at once
# (status 2), which is counted as such.
#
#   bench/analysis_grids.sh [build-dir]    (build/ by default)
#
# Environment, with its defaults: GRIDS (a list of "FROM:TO:POINTS" in
# Angstrom), SEED=1, THREADS=15, WORK (the folder the files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${THREADS:-15}
seed=${SEED:-1}
grids=${GRIDS:-0.5:5:12 0.5:4:10 0.6:5:20 0.5:3.5:9 0.3:2:9 0.4:3:14 0.4:3:27 0.35:4:40}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

for grid in $grids; do
  IFS=: read -r from to points <<<"$grid"
  name="grid-$from-$to-$points"
  status=0
  "$scan" --from "$from" --to "$to" --points "$points" --method dmc --seed "$seed" \
    --threads "$threads" --quiet --analysis "$work/$name.csv" >"$work/$name.txt" \
    2>"$work/$name.err" || status=$?
  if [ "$status" -eq 2 ]; then
    echo "$grid: refused: $(sed 's/^h2qmc-scan: //' "$work/$name.err")"
    continue
  fi
  python3 - "$work/$name.csv" "$grid" "$status" <<'PY'
import csv, math, sys
path, grid, status = sys.argv[1], sys.argv[2], sys.argv[3]
rows = [r for r in csv.DictReader(open(path)) if r["quantity"] != "reduced_mass"]
worst, outside, marked, fit = 0.0, [], [], {}
for r in rows:
    if r["mark"]:
        marked.append(r["quantity"] + r["mark"])
    if r["quantity"] in ("D_e", "ZPE", "D_0") and r["fit_error"]:
        fit[r["quantity"]] = float(r["fit_error"])
    if not r["value"] or not r["exact"] or not r["error"]:
        continue
    sigma = math.hypot(float(r["error"]), float(r["fit_error"] or 0))
    if sigma > 0:
        z = (float(r["value"]) - float(r["exact"])) / sigma
        worst = max(worst, abs(z))
        if abs(z) > 3 and not r["mark"]:
            outside.append(f"{r['quantity']} {z:+.1f}")
print(f"{grid}: status {status}, largest |z| {worst:.1f}, beyond 3 sigma unmarked: "
      f"{', '.join(outside) or 'none'}; fit's own error of D_e, ZPE, D_0: "
      + ", ".join(f"{fit.get(q, float('nan')):+.2f}" for q in ("D_e", "ZPE", "D_0"))
      + f" cm^-1; marked: {' '.join(marked) or 'none'}")
PY
done
