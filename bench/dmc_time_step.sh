#!/usr/bin/env bash
# DMC's time-step error with each weight factor against the exact
# Born-Oppenheimer energies (the CSV's exact_eV): at each distance one
# h2qmc-scan --extrapolate per factor, which runs DMC at TIME_STEP, half and
# a quarter of it per hartree, each over the same imaginary time (so with
# about the same error), and fits each distance's weighted line to tau = 0
# (the dmc0 row). Both factors walk on the same seed, so their walks start
# alike and their difference is known better than either energy. Not part
# of the tests: the defaults take about 30 minutes on 6 threads.
#
#   bench/dmc_time_step.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: DISTANCES="0.74 1.4 2.6" (Angstrom),
# TIME_STEP=0.02 (the largest, per hartree), REWEIGHTINGS="unr zsgma",
# WALKERS=250, REPLICAS=8, STEPS=300000 (at the largest time step),
# THREADS=6, SEED=1, TRIAL (passed as --trial when set), SCAN_OPTIONS (more
# options for h2qmc-scan), WORK (the folder the CSV files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
distances=${DISTANCES:-0.74 1.4 2.6}
time_step=${TIME_STEP:-0.02}
reweightings=${REWEIGHTINGS:-unr zsgma}
walkers=${WALKERS:-250}
replicas=${REPLICAS:-8}
steps=${STEPS:-300000}
threads=${THREADS:-6}
seed=${SEED:-1}

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

options=(--method dmc --walkers "$walkers" --replicas "$replicas" --dtau "$time_step" --steps "$steps"
  --seed "$seed" --extrapolate --target-error none --threads "$threads" --quiet)
[ -z "${TRIAL:-}" ] || options+=(--trial "$TRIAL")
# shellcheck disable=SC2206
[ -z "${SCAN_OPTIONS:-}" ] || options+=($SCAN_OPTIONS)
for reweighting in $reweightings; do
  start=$SECONDS
  # shellcheck disable=SC2086
  echo "$scan $distances ${options[*]} --reweighting $reweighting" >&2
  # shellcheck disable=SC2086
  "$scan" $distances "${options[@]}" --reweighting "$reweighting" \
    --csv "$work/time-step-$reweighting.csv" >/dev/null
  echo "$reweighting: $((SECONDS - start)) s" >&2
done

# shellcheck disable=SC2086
python3 - "$work" "$hartree" $reweightings <<'PY'
import csv, math, sys
work, hartree, names = sys.argv[1], float(sys.argv[2]), sys.argv[3:]

def rows(name):
    with open(f"{work}/time-step-{name}.csv") as f:
        return [r for r in csv.DictReader(f) if r["method"] in ("dmc", "dmc0")]

runs = {n: rows(n) for n in names}
print("DMC against the exact energy (energies in eV, differences in meV; tau in 1/hartree,")
print("0 the line's intercept):")
print("  factor   R/A   tau/Eh     steps  tau_eff/tau       E_DMC   error  E-exact  (E-exact)/error")
for n in names:
    for r in runs[n]:
        e, s, exact = float(r["energy_eV"]), float(r["error_eV"]), float(r["exact_eV"])
        tau = float(r["dtau_per_hartree"])
        ratio = (float(r["tau_eff_per_hartree"]) / float(r["dtau_per_hartree"])
                 if r["tau_eff_per_hartree"] else float("nan"))
        print(f"  {n:6s}  {float(r['distance_A']):4.2f}  {tau:7.5f}  {int(r['steps']):8d}"
              f"  {ratio:11.5f}  {e:10.4f}  {1e3 * s:6.1f}  {1e3 * (e - exact):+7.1f}"
              f"  {(e - exact) / s:+15.2f}" + (f"  note: {r['note']}" if r["note"] else ""))
print()
print("the weighted line E - exact = b + k tau through each distance's time steps (meV;")
print("k in meV per 0.001/hartree; chi^2 of one degree of freedom for three time steps):")
for n in names:
    for d in sorted({r["distance_A"] for r in runs[n]}, key=float):
        pts = [r for r in runs[n] if r["distance_A"] == d and r["method"] == "dmc"]
        x = [float(r["dtau_per_hartree"]) / 1e-3 for r in pts]
        y = [1e3 * (float(r["energy_eV"]) - float(r["exact_eV"])) for r in pts]
        w = [1 / (1e3 * float(r["error_eV"])) ** 2 for r in pts]
        sw = sum(w)
        mx = sum(wi * xi for wi, xi in zip(w, x)) / sw
        stt = sum(wi * (xi - mx) ** 2 for wi, xi in zip(w, x))
        k = sum(wi * (xi - mx) * yi for wi, xi, yi in zip(w, x, y)) / stt
        b = sum(wi * yi for wi, yi in zip(w, y)) / sw - mx * k
        chi2 = sum(wi * (yi - b - k * xi) ** 2 for wi, xi, yi in zip(w, x, y))
        print(f"  {n:6s}  {float(d):4.2f}  b {b:+6.1f} +- {math.sqrt(1 / sw + mx * mx / stt):4.1f}"
              f"  k {k:+6.2f} +- {math.sqrt(1 / stt):4.2f}  chi^2 {chi2:5.2f}")
if len(names) == 2:
    a, b = names
    print()
    print(f"{a} - {b} on the same seed (meV; the error as if independent, an upper bound):")
    for ra, rb in zip(runs[a], runs[b]):
        d = 1e3 * (float(ra["energy_eV"]) - float(rb["energy_eV"]))
        s = 1e3 * math.hypot(float(ra["error_eV"]), float(rb["error_eV"]))
        tau = float(ra["dtau_per_hartree"])
        print(f"  {float(ra['distance_A']):4.2f}  {tau:7.5f}  {d:+7.2f} +- {s:.1f}")
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
