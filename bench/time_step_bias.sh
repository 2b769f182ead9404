#!/usr/bin/env bash
# DMC's time-step bias with the optimised trial function at h2qmc-scan's
# default time step, 0.04/hartree, and at half and twice it for the trend,
# against the exact Born-Oppenheimer energies (the CSV's exact_eV): at 0.4,
# 0.74, 1.4 and 2.6 Angstrom, 16 replicas of 250 walkers, each time step over
# the same imaginary time (STEPS at 0.04/hartree, in proportion to 1/tau
# otherwise), so with about the same error, no target error. At the default
# step the bias should be at most 1 meV with an error of at most 0.5 meV at
# 0.74, 1.4 and 2.6 Angstrom. Every run optimises the trial function at each
# distance from the same seed, so all its time steps walk with the same
# parameters. About 4 minutes on 15 threads.
#
#   bench/time_step_bias.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: DISTANCES="0.4 0.74 1.4 2.6" (Angstrom),
# TIME_STEPS="0.02 0.04 0.08" (per hartree), WALKERS=250, REPLICAS=16,
# STEPS=100000 (at 0.04/hartree), THREADS=nproc, SEED=1, TRIAL=optimised
# (passed as --trial), SCAN_OPTIONS (more options for h2qmc-scan), WORK (the
# folder the CSV files stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
distances=${DISTANCES:-0.4 0.74 1.4 2.6}
time_steps=${TIME_STEPS:-0.02 0.04 0.08}
walkers=${WALKERS:-250}
replicas=${REPLICAS:-16}
steps=${STEPS:-100000}
threads=${THREADS:-$(nproc)}
seed=${SEED:-1}
trial=${TRIAL:-optimised}
# The time step whose bias is judged, and the one STEPS is given at.
judged=0.04

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

# Status 3: finished, with a row marked ! whose note the table prints.
finished_with_notes() {
  local status=$?
  [ "$status" -eq 3 ] || exit "$status"
}
for tau in $time_steps; do
  n=$(awk -v s="$steps" -v t="$tau" -v j="$judged" 'BEGIN { printf "%d", s * j / t + 0.5 }')
  options=(--method dmc --trial "$trial" --walkers "$walkers" --replicas "$replicas"
    --dtau "$tau" --steps "$n" --target-error none --seed "$seed" --threads "$threads" --quiet)
  # shellcheck disable=SC2206
  [ -z "${SCAN_OPTIONS:-}" ] || options+=($SCAN_OPTIONS)
  start=$SECONDS
  # shellcheck disable=SC2086
  echo "$scan $distances ${options[*]}" >&2
  # shellcheck disable=SC2086
  "$scan" $distances "${options[@]}" --csv "$work/tau-$tau.csv" >/dev/null || finished_with_notes
  echo "tau $tau/hartree: $((SECONDS - start)) s" >&2
done

status=0
# shellcheck disable=SC2086
python3 - "$work" "$hartree" "$judged" $time_steps <<'PY' || status=$?
import csv, sys
work, hartree, judged, taus = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4:]

def rows(tau):
    with open(f"{work}/tau-{tau}.csv") as f:
        return {float(r["distance_A"]): r for r in csv.DictReader(f) if r["method"] == "dmc"}

runs = {tau: rows(tau) for tau in taus}
distances = sorted(runs[taus[0]])
print("DMC against the exact energy (energies in eV, differences in meV, tau in 1/hartree):")
print("   R/A  tau/Eh     steps  tau_eff/tau       E_DMC  error  E-exact  (E-exact)/error")
for d in distances:
    for tau in taus:
        r = runs[tau][d]
        e, s, exact = float(r["energy_eV"]), float(r["error_eV"]), float(r["exact_eV"])
        ratio = float(r["tau_eff_per_eV"]) / float(r["dtau_per_eV"])
        print(f"  {d:4.2f}  {float(tau):6.3f}  {int(r['steps']) // int(r['replicas']):8d}"
              f"  {ratio:11.5f}  {e:10.4f}  {1e3 * s:5.2f}  {1e3 * (e - exact):+7.2f}"
              f"  {(e - exact) / s:+15.2f}" + (f"  note: {r['note']}" if r["note"] else ""))
print()
print("the weighted line E - exact = b + k tau through each distance's time steps (meV,")
print("k in meV per 0.01/hartree, chi^2 of n - 2 degrees of freedom):")
for d in distances:
    x = [float(t) / 0.01 for t in taus]
    y = [1e3 * (float(runs[t][d]["energy_eV"]) - float(runs[t][d]["exact_eV"])) for t in taus]
    w = [1 / (1e3 * float(runs[t][d]["error_eV"])) ** 2 for t in taus]
    if len(x) < 2:
        break
    sw = sum(w)
    mx = sum(wi * xi for wi, xi in zip(w, x)) / sw
    my = sum(wi * yi for wi, yi in zip(w, y)) / sw
    stt = sum(wi * (xi - mx) ** 2 for wi, xi in zip(w, x))
    k = sum(wi * (xi - mx) * (yi - my) for wi, xi, yi in zip(w, x, y)) / stt
    b = my - k * mx
    sb, sk = (1 / sw + mx * mx / stt) ** 0.5, (1 / stt) ** 0.5
    chi2 = sum(wi * (yi - b - k * xi) ** 2 for wi, xi, yi in zip(w, x, y))
    print(f"  {d:4.2f}  b {b:+6.2f} +- {sb:.2f}   k {k:+6.2f} +- {sk:.2f}   chi^2 {chi2:.2f}")
if judged in runs:
    print()
    print(f"at {judged}/hartree, bias at most 1 meV with an error of at most 0.5 meV"
          " (at 0.74, 1.4 and 2.6 A):")
    missed = []
    for d in distances:
        r = runs[judged][d]
        bias, s = 1e3 * (float(r["energy_eV"]) - float(r["exact_eV"])), 1e3 * float(r["error_eV"])
        judge = d in (0.74, 1.4, 2.6)
        ok = abs(bias) <= 1 and s <= 0.5
        if judge and not ok:
            missed.append(d)
        verdict = ("met" if ok else "MISSED") if judge else "(not judged)"
        print(f"  {d:4.2f}  {bias:+6.2f} +- {s:.2f}  {verdict}")
    sys.exit(1 if missed else 0)
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
exit "$status"
