#!/usr/bin/env bash
# All-particle DMC of H2, HD and D2 (h2qmc-scan --nuclei moving): each
# molecule's energy and D_0 at DTAU, or with EXTRAPOLATE=1 at DTAU, /2, /4
# and /8 and the extrapolation the points choose, beside the Born-Oppenheimer
# and measured D_0; then the isotope shifts D_0(HD) - D_0(H2) and D_0(D2) -
# D_0(H2) against the measured 287.71 and 630.29 cm^-1. Every molecule
# runs the same settings and seed, each its own walks.
#
#   bench/moving_nuclei.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: MOLECULES="H2 HD D2", WALKERS=200,
# REPLICAS=15, STEPS=600000 (production steps at DTAU, as h2qmc-scan's own
# default with the nuclei moving), DTAU=0.02 (per
# hartree), EXTRAPOLATE=0, THREADS=nproc, SEED=1, SCAN_OPTIONS (more
# options), WORK (the folder each molecule's output stays in, as
# MOLECULE.out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
molecules=${MOLECULES:-H2 HD D2}
walkers=${WALKERS:-200}
replicas=${REPLICAS:-15}
steps=${STEPS:-600000}
dtau=${DTAU:-0.02}
threads=${THREADS:-$(nproc)}
seed=${SEED:-1}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

extrapolate=()
[ "${EXTRAPOLATE:-0}" = 1 ] && extrapolate=(--extrapolate)
for molecule in $molecules; do
  out=$work/$molecule.out
  # Status 3: finished, with a time step marked ! whose note the table prints.
  # shellcheck disable=SC2086
  "$scan" --nuclei moving --molecule "$molecule" --walkers "$walkers" --replicas "$replicas" \
    --steps "$steps" --dtau "$dtau" --threads "$threads" --seed "$seed" --quiet \
    "${extrapolate[@]}" ${SCAN_OPTIONS:-} >"$out" || [ $? -eq 3 ]
  cat "$out"
done

# D_0 and its error from each output's "this run" line.
d0() { awk '/this run, the nuclei moving/ { print $(NF-3), $(NF-1) }' "$work/$1.out"; }
if [ -f "$work/H2.out" ]; then
  read -r h2 h2_error < <(d0 H2)
  for pair in "HD 287.71" "D2 630.29"; do
    set -- $pair
    [ -f "$work/$1.out" ] || continue
    read -r d d_error < <(d0 "$1")
    awk -v m="$1" -v d="$d" -v e="$d_error" -v h="$h2" -v he="$h2_error" -v lit="$2" 'BEGIN {
      shift = d - h; error = sqrt(e * e + he * he)
      printf "isotope shift D_0(%s) - D_0(H2) = %.2f +- %.2f cm^-1, measured %.2f: %+.1f sigma\n",
             m, shift, error, lit, (shift - lit) / error }'
  done
fi
