#!/usr/bin/env bash
# Whether h2qmc-scan's DMC error bars are honest where a run ends: at each
# distance of DISTANCES, REPLICAS replicas (a multiple of 4) walked as the
# scan walks them for STEPS steps (at 0.4 A, whose step is 0.0166/hartree,
# 2.5 times as many), each series analysed whole, over its first 2,000,
# 4,000 and 8,000 steps, and where the stopping rule ends it at the
# default target (2 meV a row of 4) and at 5 meV (h2qmc-error-bars). The
# rms of z = (E - mean) / error is 1 for honest errors, within about
# 1/sqrt(2 n): 0.011 for 4,000 single replicas, 0.022 for their 1,000
# rows of 4. SERIES_DIR: keep each distance's series there (16 bytes a
# step), for another build's h2qmc-error-bars --read.
#
#   bench/error_bars.sh [BUILD_DIR]   (DISTANCES, REPLICAS, STEPS, THREADS)
set -euo pipefail
build=${1:-build}
distances=${DISTANCES:-0.4 1.4 2.4 3.0}
replicas=${REPLICAS:-4000}
steps=${STEPS:-32000}
threads=${THREADS:-$(nproc)}
tool=$build/bench/h2qmc-error-bars
start=$SECONDS
for distance in $distances; do
  n=$steps
  # Below 1.8 bohr the default step shortens as R: the same imaginary time.
  if awk -v r="$distance" 'BEGIN { exit !(r < 0.95) }'; then
    n=$(awk -v r="$distance" -v s="$steps" 'BEGIN { printf "%d", s * 0.04 / (0.022 * r / 0.529177210903) }')
  fi
  keep=()
  [ -n "${SERIES_DIR:-}" ] && keep=(--write "$SERIES_DIR/series-$distance.bin")
  "$tool" "$distance" --replicas "$replicas" --steps "$n" --threads "$threads" \
    --length 2000 --length 4000 --length 8000 --target 0.002 --target 0.005 "${keep[@]}"
  echo
done
echo "$((SECONDS - start)) s on $threads threads"
