#!/usr/bin/env bash
# What h2qmc-scan --read costs as a file's points grow: the exact curve
# from 0.4 to 3.0 Angstrom (its exact_hartree column, as --read --csv fills
# it in), every point with an error of 2 meV and Gaussian noise of that
# size (a fixed seed), read back with the table, the analysis and its
# bootstrap. Wall and processor time per file (/usr/bin/time), and whether
# it ended as it should (status 0 or 3). The analysis should take seconds
# at 10,000 points.
#
#   bench/analysis_cost.sh [build-dir]    (build/ by default)
#
# Environment, with its defaults: POINTS="100 400 1000 2000 10000",
# THREADS=15, WORK (the folder the files and times stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
threads=${THREADS:-15}
points=${POINTS:-100 400 1000 2000 10000}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

for n in $points; do
  noisy_exact_curve "$n" 1 "$work/curve-$n.csv"
  status=0
  /usr/bin/time -f "%e %U %S" -o "$work/curve-$n.time" \
    "$scan" --read "$work/curve-$n.csv" --threads "$threads" >"$work/curve-$n.txt" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { echo "$n points: status $status" >&2; exit 1; }
  # The last line: time puts "Command exited with non-zero status" first.
  read -r wall user system < <(tail -n 1 "$work/curve-$n.time")
  echo "$n points: ${wall} s wall, $(python3 -c "print(round($user + $system, 2))") s processor, status $status"
done
