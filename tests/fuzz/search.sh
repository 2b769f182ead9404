#!/usr/bin/env bash
# search.sh FUZZER FOUND SECONDS [OPTION...] -- DIR...: a search of SECONDS
# from the inputs in DIR...; new inputs go to FOUND, emptied first, never
# into the source tree.
set -euo pipefail
fuzzer=$1 found=$2 seconds=$3
shift 3
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  options+=("$1")
  shift
done
shift
rm -rf "$found"
mkdir -p "$found"
exec "$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$found" "$@"
