#!/usr/bin/env bash
# The thread scaling of h2qmc-scan's default run: the run with no option
# but --threads N --quiet --csv, for N = 1, 2, 4, 8 and the processors
# available, RUNS times each (3 by default, the counts interleaved), the
# median wall time and processor time (user plus system) of each N, its
# speed-up over 1 thread and its share a thread, and the CSV file of every
# run compared byte for byte with the first. The machine's load before and
# after says what else ran.
#
#   bench/default_scaling.sh [build-dir]   (about 2 minutes on a quiet machine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-3}
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

processors=$(nproc)
counts=$(printf '%s\n' 1 2 4 8 "$processors" | awk -v p="$processors" '$1 <= p' | sort -nu)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq 1 "$runs"); do
  for n in $counts; do
    status=0
    /usr/bin/time -f "$n %e %U %S" -a -o "$work/times" \
      "$scan" --threads "$n" --quiet --csv "$work/threads-$n-$run.csv" >/dev/null || status=$?
    # Status 3: a row that cannot be trusted, the run finished.
    [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/times" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    n, wall, user, system = line.split()
    times.setdefault(int(n), []).append((float(wall), float(user) + float(system)))
base = statistics.median(w for w, _ in times[1])
print("  threads   wall (median, fastest)   processor   speed-up   a thread")
for n in sorted(times):
    wall = statistics.median(w for w, _ in times[n])
    fastest = min(w for w, _ in times[n])
    cpu = statistics.median(c for _, c in times[n])
    print(f"  {n:7d}   {wall:7.2f} s ({fastest:6.2f} s)   {cpu:7.2f} s   {base / wall:8.2f}   {base / wall / n:8.2f}")
PY
first=$(ls "$work"/threads-*.csv | head -n1)
for csv in "$work"/threads-*.csv; do cmp "$first" "$csv"; done
echo "  $(ls "$work"/threads-*.csv | wc -l) CSV files, the same bytes"
