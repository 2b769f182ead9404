#!/usr/bin/env bash
# The thread scaling of h2qmc-scan's default run: the run with no option
# but --threads N --quiet --csv (and OPTIONS, none by default), for N = 1,
# 2, 4, 8 and the processors available, RUNS times each (3 by default, the
# counts interleaved), the median wall time and processor time (user plus
# system) of each N, its speed-up over 1 thread and its share a thread
# (T_1 / (N T_N)), the processor time's growth over 1 thread's, and the CSV
# file of every run compared byte for byte with the first. Then what the
# run's own structure allows (h2qmc-task-times: each task and each piece
# of the analysis timed alone, and the span of the order the run hands
# them out in), which no other load changes. The machine's load before and
# after says what else ran: above 1 the wall times say little.
#
#   bench/default_scaling.sh [build-dir]   (about 2 minutes on a quiet machine)
#   OPTIONS="--replicas 8" bench/default_scaling.sh   (the same with options)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-3}
read -r -a options <<<"${OPTIONS:-}"
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"
cmake -S "$root" -B "$build" -DH2QMC_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target h2qmc-task-times >/dev/null

processors=$(nproc)
counts=$(printf '%s\n' 1 2 4 8 "$processors" | awk -v p="$processors" '$1 <= p' | sort -nu)
before=$(cut -d' ' -f1 /proc/loadavg)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v l="$before" 'BEGIN { if (l > 1) print "  not a quiet machine: the wall times below say little" }'
for run in $(seq 1 "$runs"); do
  for n in $counts; do
    status=0
    /usr/bin/time -f "$n %e %U %S" -a -o "$work/times" \
      "$scan" "${options[@]}" --threads "$n" --quiet --csv "$work/threads-$n-$run.csv" \
      >/dev/null || status=$?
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
base_cpu = statistics.median(c for _, c in times[1])
print("  threads   wall (median, fastest)   processor   speed-up   a thread")
for n in sorted(times):
    wall = statistics.median(w for w, _ in times[n])
    fastest = min(w for w, _ in times[n])
    cpu = statistics.median(c for _, c in times[n])
    print(f"  {n:7d}   {wall:7.2f} s ({fastest:6.2f} s)   {cpu:7.2f} s   {base / wall:8.2f}   {base / wall / n:8.2f}")
most = max(times)
wall = statistics.median(w for w, _ in times[most])
cpu = statistics.median(c for _, c in times[most])
print(f"  on {most} threads: {base / wall / most:.2f} a thread (at least 0.85 wanted), "
      f"processor time {cpu / base_cpu:.3f} of 1 thread's")
PY
first=$(ls "$work"/threads-*.csv | head -n1)
for csv in "$work"/threads-*.csv; do cmp "$first" "$csv"; done
echo "  $(ls "$work"/threads-*.csv | wc -l) CSV files, the same bytes"
echo "what the run's structure allows (each piece timed alone, processor time):"
"$build/bench/h2qmc-task-times" "${options[@]}" | sed 's/^/  /'
