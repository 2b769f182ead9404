#!/usr/bin/env bash
# The same CSV bytes every way h2qmc-scan can run one scan: each vector path
# forced (SSE2, AVX2, AVX-512, those the processor has) on 1, 4 and 15
# threads, across 2 and 3 MPI ranks on each path (where the build has
# MPI), and killed mid-run on each path and resumed from its checkpoint
# folder on another. Every file is compared with the first, byte for byte.
#
#   bench/same_bytes.sh [build-dir]   (about two minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

scan_options=(0.6 0.74 1.4 --walkers 200 --replicas 3 --steps 40000 --target-error none --quiet)
paths=()
for path in sse2 avx2 avx512; do
  # A path the processor lacks is refused at start-up, before any work.
  if H2QMC_VECTOR_PATH=$path "$scan" --units >/dev/null 2>&1; then paths+=("$path"); fi
done
echo "paths: ${paths[*]}; h2qmc-scan ${scan_options[*]}"

# run NAME PATH COMMAND...: the scan's CSV in NAME.csv; status 3 (a row
# that cannot be trusted) is a finished run.
run() {
  local name=$1 path=$2 status=0
  shift 2
  H2QMC_VECTOR_PATH=$path "$@" "${scan_options[@]}" --csv "$work/$name.csv" >/dev/null \
    2>"$work/$name.err" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { cat "$work/$name.err" >&2; exit 1; }
}

for path in "${paths[@]}"; do
  for threads in 1 4 15; do
    run "$path-threads-$threads" "$path" "$scan" --threads "$threads"
  done
done
mpi=()
if command -v mpirun >/dev/null && [ -e "$build/mpi" ]; then
  mpi=(mpirun --oversubscribe -x H2QMC_VECTOR_PATH)
  [ "$(id -u)" -ne 0 ] || mpi+=(--allow-run-as-root)
  for path in "${paths[@]}"; do
    for ranks in 2 3; do
      run "$path-ranks-$ranks" "$path" "${mpi[@]}" -n "$ranks" "$scan" --threads 2
    done
  done
fi
# Killed at a walk's first save, resumed on the next path; the resume
# must find walks under way.
for i in "${!paths[@]}"; do
  path=${paths[$i]} next=${paths[$(((i + 1) % ${#paths[@]}))]}
  folder=$work/checkpoint-$path
  H2QMC_VECTOR_PATH=$path "$scan" "${scan_options[@]}" --threads 4 --checkpoint "$folder" \
    --checkpoint-every 0.05 >/dev/null 2>&1 &
  pid=$!
  until ls "$folder"/task-*.ckpt >/dev/null 2>&1; do sleep 0.02; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  name=$path-killed-resumed-on-$next
  run "$name" "$next" "$scan" --threads 4 --checkpoint "$folder"
  grep -qE ', [1-9][0-9]* under way' "$work/$name.err" ||
    { echo "$name: the kill left no walk under way: $(cat "$work/$name.err")" >&2; exit 1; }
done

first=
for csv in "$work"/*.csv; do
  if [ -z "$first" ]; then
    first=$csv
    continue
  fi
  cmp "$first" "$csv"
done
echo "$(ls "$work"/*.csv | wc -l) CSV files, all the same bytes as ${first##*/}:"
ls "$work"/*.csv | sed 's|.*/|  |'
