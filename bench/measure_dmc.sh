#!/usr/bin/env bash
# The figures of h2qmc-scan's walks in bench/README.md: the cost of a DMC
# and a VMC walker-step, with h2qmc's own trial function and with the
# optimised one, against h2qmc's tstep walker-step, as Google Benchmark
# times them side by side and as callgrind counts instructions, the DMC
# walker-step on each vector path (SSE2, AVX2, AVX-512: callgrind runs no
# AVX-512, so that path is timed only), the batch's deviates on each path,
# where DMC's instructions go, and the wall time of one fixed scan of 120 tasks
# on 1 thread up to one a processor, with the CSV of each number of
# threads compared byte for byte with that of one.
#
#   bench/measure_dmc.sh [build-dir]      (RUNS=3 runs of each scan by default)
#
# PARTS picks any of bench, instructions, profile, scaling (all by
# default); the first three take about 4 minutes. The walks without a path
# in their name take the processor's widest, H2QMC_VECTOR_PATH's if set.
#
# The packages it needs it installs when run as root and names otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-3}
parts=${PARTS:-bench instructions profile scaling}
# shellcheck source=../scripts/packages.sh
source "$root/scripts/packages.sh"
need_packages "${build_packages[@]}" libbenchmark-dev valgrind hyperfine python3 util-linux

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DH2QMC_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target h2qmc-bench h2qmc-walk-steps h2qmc-scan >/dev/null
steps=$build/bench/h2qmc-walk-steps
scan=$build/scan/h2qmc-scan

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

machine() {
  echo "machine: $(nproc) processors, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)," \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), $(g++ --version | head -n1), load $(cut -d' ' -f1-3 /proc/loadavg)"
}
machine
part() {
  [[ " $parts " == *" $1 "* ]]
}

# Side by side: the cases interleaved at random over the repetitions.
if part bench; then
echo
echo "Google Benchmark, medians of 10 repetitions interleaved, and their minima:"
"$build/bench/h2qmc-bench" --benchmark_filter='^(tstep/program|scan_walk/.*|six_gauss/(program|philox)|walker_deviates/.*)$' \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.5 --benchmark_format=json >"$work/bench.json" 2>/dev/null
python3 - "$work/bench.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
ns = {}
for b in runs:
    # Walks and walker_deviates count walker-steps as items; six_gauss is
    # one move's deviates.
    each = 1e9 / b["items_per_second"] if "items_per_second" in b else b["real_time"]
    ns.setdefault(b["run_name"], []).append(each)
# The least disturbed repetition as well: other work slows some of them.
def line(name, what, base):
    m, least = statistics.median(ns[name]), min(ns[name])
    ratio = m / statistics.median(ns[base]), least / min(ns[base])
    print(f"  {name:<30} {m:6.1f} ns {what} (min {least:6.1f}, max {max(ns[name]):6.1f})"
          f"  x{ratio[0]:.3f} of {base} (min x{ratio[1]:.3f})")
for name in ("tstep/program", "scan_walk/dmc", "scan_walk/vmc", "scan_walk/dmc_optimised",
             "scan_walk/vmc_optimised"):
    line(name, "a walker-step", "tstep/program")
for name in ("scan_walk/dmc_optimised", "scan_walk/vmc_optimised"):
    line(name, "a walker-step", name.replace("_optimised", ""))
for path in ("sse2", "avx2", "avx512"):
    if "scan_walk/dmc_optimised/" + path in ns:
        line("scan_walk/dmc_optimised/" + path, "a walker-step", "tstep/program")
for path in ("sse2", "avx2", "avx512"):
    if "walker_deviates/" + path in ns:
        line("walker_deviates/" + path, "a walker-step's deviates", "tstep/program")
for name in ("six_gauss/program", "six_gauss/philox"):
    line(name, "six deviates", "six_gauss/program")
PY
fi

# Instructions of a walker-step: two runs of 100 and 400 steps, so that the
# start-up (ensemble, VMC equilibration) cancels.
# The walk's vector path is the one valgrind's processor has (AVX2), or
# PATH's.
instructions() {
  local out=$work/$1.$2.cg
  H2QMC_VECTOR_PATH=${3:-} valgrind --tool=callgrind --callgrind-out-file="$out" "$steps" "$1" "$2" \
    >"$work/$1.$2.out" 2>/dev/null
  echo "$(sed -n 's/^summary: //p' "$out") $(cut -d' ' -f1 "$work/$1.$2.out")"
}
if part instructions; then
echo
echo "callgrind, instructions a walker-step ((400 steps - 100 steps) / walker-steps between):"
for walk in tstep dmc vmc dmc-optimised vmc-optimised; do
  read -r short short_steps < <(instructions "$walk" 100)
  read -r long long_steps < <(instructions "$walk" 400)
  echo "$walk $(((long - short) / (long_steps - short_steps)))"
done >"$work/instructions"
for path in sse2 avx2; do
  read -r short short_steps < <(instructions dmc-optimised 100 "$path")
  read -r long long_steps < <(instructions dmc-optimised 400 "$path")
  echo "dmc-optimised/$path $(((long - short) / (long_steps - short_steps)))"
done >>"$work/instructions"
awk 'NR == 1 { base = $2 } { n[$1] = $2 }
     { printf "  %-21s %6d  x%.3f of tstep", $1, $2, $2 / base }
     $1 ~ /-optimised$/ { w = $1; sub(/-optimised$/, "", w); printf ", x%.3f of %s", $2 / n[w], w }
     { printf "\n" }' "$work/instructions"
fi

# Where the instructions of a walk go: only its own function collected.
profile() {
  local walk=$1 function=$2
  echo
  echo "callgrind, $walk: $function's functions by their own instructions a walker-step (400 steps, top 14):"
  valgrind --tool=callgrind --toggle-collect="$function*" --callgrind-out-file="$work/$walk.cg" \
    "$steps" "$walk" 400 >"$work/$walk.out" 2>/dev/null
  local walker_steps
  walker_steps=$(cut -d' ' -f1 "$work/$walk.out")
  callgrind_annotate "$work/$walk.cg" 2>/dev/null |
    awk '/file:function$/ { table = 1; next }
         table == 1 && /^-+$/ { table = 2; next }
         table == 2 && !NF { exit }
         table == 2' | head -n 14 |
    sed -E 's/ \[[^]]*\]$//; s/^( *[0-9,]+) \( *([0-9.]+%)\)  [^ :]*:/\1 \2  /
            s/\(anonymous namespace\):://; s/\(.*$//' |
    awk -v n="$walker_steps" '{ ir = $1; gsub(",", "", ir)
         printf "  %7.1f %7s  %s\n", ir / n, $2, substr($0, index($0, $3)) }'
}
if part profile; then
profile dmc run_dmc
profile dmc-optimised run_dmc
profile tstep tstep
fi

part scaling || { machine; exit 0; }
# One fixed scan: 4 distances x 30 replicas of 500 walkers, each 1000 DMC
# steps (its error stays above the default target's, so no task stops
# early). 120 tasks share out evenly on 1, 2, 4, 8, 15 and 30 threads.
command="$scan 0.6 0.74 1.0 1.4 --method dmc --walkers 500 --replicas 30 --steps 1000 --quiet"
processors=$(nproc)
echo
echo "scaling: $command, median of $runs runs (hyperfine):"
set -- -n 1 "$command --threads 1 --csv $work/threads-1.csv"
for threads in $(printf '%s\n' 2 4 8 "$processors" | awk -v p="$processors" '$1 > 1 && $1 <= p' | sort -nu); do
  set -- "$@" -n "$threads" "$command --threads $threads --csv $work/threads-$threads.csv"
done
set -- "$@" -n "2, taskset -c 0,1" "taskset -c 0,1 $command --threads 2"
# A row marked ! ends a run with status 3, which hyperfine would take for a
# failure; a run that did fail leaves no CSV file to compare below.
hyperfine --ignore-failure --runs "$runs" --export-json "$work/scaling.json" "$@" >/dev/null 2>"$work/hyperfine.err" ||
  { cat "$work/hyperfine.err" >&2; exit 1; }
python3 - "$work/scaling.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["median"]
# The processor time besides: the same for every count if the threads
# only share out the work.
# The machine's speed drifts with other work on its host: the fastest
# runs' ratio as well.
fastest = results[0]["min"]
print("  threads               median     min     max  cpu time  speed-up  per thread"
      "  (fastest: speed-up  per thread)")
for r in results:
    name = r["command"]
    threads = int(name.split(",")[0])
    s, f = base / r["median"], fastest / r["min"]
    print(f"  {name:<18} {r['median']:8.2f} s {r['min']:7.2f} {r['max']:7.2f}"
          f"  {r['user'] + r['system']:6.1f} s  {s:8.2f}  {s / threads:10.2f}"
          f"  {f:18.2f}  {f / threads:10.2f}")
PY
# Every task ran its 1000 steps: 30 replicas' worth at each distance. The
# column is found by its name in the header.
awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "steps") column = i; next }
         !column { print "  no steps column"; bad = 1; exit }
         $column != 30000 { print "  a task stopped early: " $0; bad = 1 }
         END { exit bad }' "$work/threads-1.csv"
# The same bytes on every number of threads that ran, however many there are.
for csv in "$work"/threads-*.csv; do
  threads=${csv##*/threads-}
  threads=${threads%.csv}
  [ "$threads" = 1 ] && continue
  cmp "$work/threads-1.csv" "$csv"
  echo "  the CSV files of --threads 1 and --threads $threads are the same bytes"
done
machine
