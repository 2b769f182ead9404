#!/usr/bin/env bash
# The population control's bias and its correction: DMC from a few walkers
# (30 and 50 by default), each with the product of the growth factors over
# h2qmc-scan's default span and with --correction-time 0, against the exact
# Born-Oppenheimer energy (the CSV's exact_eV). The comb renormalises the
# population every step, which lifts the energy by O(1/N); the product puts
# back what that took. At the default time step the time-step error of a
# few meV remains in both. Not part of the tests: about 8 minutes on 6
# threads with the defaults.
#
#   bench/dmc_population.sh [build-dir]     (build/ by default)
#
# Environment, with its defaults: DISTANCE=0.74 (Angstrom), WALKERS="30 50",
# CORRECTIONS="default 0" (the spans of the product to run, in 1/hartree,
# "default" for h2qmc-scan's), TIME_STEP=0.005 (per hartree), REPLICAS=16,
# STEPS=3000000, THREADS=6,
# SEED=1, TRIAL (passed as --trial when set), SCAN_OPTIONS (more options for
# h2qmc-scan), WORK (the folder the CSV files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
distance=${DISTANCE:-0.74}
walker_counts=${WALKERS:-30 50}
corrections=${CORRECTIONS:-default 0}
time_step=${TIME_STEP:-0.005}
replicas=${REPLICAS:-16}
steps=${STEPS:-3000000}
threads=${THREADS:-6}
seed=${SEED:-1}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

options=(--method dmc --replicas "$replicas" --dtau "$time_step" --steps "$steps" --seed "$seed"
  --target-error none --threads "$threads" --quiet)
[ -z "${TRIAL:-}" ] || options+=(--trial "$TRIAL")
# shellcheck disable=SC2206
[ -z "${SCAN_OPTIONS:-}" ] || options+=($SCAN_OPTIONS)
for walkers in $walker_counts; do
  for correction in $corrections; do
    more=()
    [ "$correction" = default ] || more=(--correction-time "$correction")
    start=$SECONDS
    echo "$scan $distance ${options[*]} --walkers $walkers ${more[*]}" >&2
    "$scan" "$distance" "${options[@]}" --walkers "$walkers" "${more[@]}" \
      --csv "$work/population-$walkers-$correction.csv" >/dev/null
    echo "$walkers walkers, correction $correction: $((SECONDS - start)) s" >&2
  done
done

# shellcheck disable=SC2086
python3 - "$work" "$corrections" $walker_counts <<'PY'
import csv, sys
work, corrections, counts = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
print("DMC from few walkers, with the growth factors' product and without (energies in eV,")
print("differences in meV):")
print("  walkers  correction/Eh       E_DMC   error  scatter  E-exact  (E-exact)/error")
for n in counts:
    for correction in corrections:
        with open(f"{work}/population-{n}-{correction}.csv") as f:
            r = next(row for row in csv.DictReader(f) if row["method"] == "dmc")
        e, s, exact = float(r["energy_eV"]), float(r["error_eV"]), float(r["exact_eV"])
        name = {"default": "default", "0": "none"}.get(correction, correction)
        print(f"  {int(n):7d}  {name:>13s}  {e:10.4f}  {1e3 * s:6.1f}"
              f"  {1e3 * float(r['scatter_error_eV']):7.1f}  {1e3 * (e - exact):+7.1f}"
              f"  {(e - exact) / s:+15.2f}" + (f"  note: {r['note']}" if r["note"] else ""))
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
