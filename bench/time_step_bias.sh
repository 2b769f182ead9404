#!/usr/bin/env bash
# DMC's time-step bias with the optimised trial function against the exact
# Born-Oppenheimer energies (the CSV's exact_eV): at h2qmc-scan's default
# step ("default": 0.04/hartree, or 0.022 R/bohr where that is shorter) and
# at given steps for the trend, 16 replicas of 250 walkers each, every step
# over the same imaginary time (STEPS at 0.04/hartree, in proportion to
# 1/tau otherwise; the default step's distances take its own steps in the
# CSV), so with about the same error, no target error. At the default step
# the bias should be under 0.3 meV at every distance (each judged by its
# own error: |bias| + error under 0.3 + 2 errors, and the bias's error at
# most 0.15 meV where it is judged). Every run optimises the trial function
# at each distance from the same seed, so all its time steps walk with the
# same parameters. About 4 minutes on 15 threads at the defaults.
#
#   bench/time_step_bias.sh [build-dir]      (build/ by default)
#
# Environment, with its defaults: DISTANCES="0.1059 0.1588 0.3 0.4 0.74 1.4
# 2.6" (Angstrom; the first two are 0.2 and 0.3 bohr), TIME_STEPS="default
# 0.02 0.04 0.08" (per hartree), WALKERS=250, REPLICAS=16, STEPS=100000 (at
# 0.04/hartree), THREADS=nproc, SEED=1, TRIAL=optimised (passed as --trial),
# SCAN_OPTIONS (more options for h2qmc-scan), WORK (the folder the CSV files
# stay in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
distances=${DISTANCES:-0.1059 0.1588 0.3 0.4 0.74 1.4 2.6}
time_steps=${TIME_STEPS:-default 0.02 0.04 0.08}
walkers=${WALKERS:-250}
replicas=${REPLICAS:-16}
steps=${STEPS:-100000}
threads=${THREADS:-$(nproc)}
seed=${SEED:-1}
trial=${TRIAL:-optimised}
# The time step STEPS is given at.
reference=0.04

# shellcheck source=scan_setup.sh
source "$root/bench/scan_setup.sh"

# Status 3: finished, with a row marked ! whose note the table prints.
finished_with_notes() {
  local status=$?
  [ "$status" -eq 3 ] || exit "$status"
}
for tau in $time_steps; do
  options=(--method dmc --trial "$trial" --walkers "$walkers" --replicas "$replicas"
    --target-error none --seed "$seed" --threads "$threads" --quiet)
  # shellcheck disable=SC2206
  [ -z "${SCAN_OPTIONS:-}" ] || options+=($SCAN_OPTIONS)
  start=$SECONDS
  if [ "$tau" = default ]; then
    # Each distance at its own step, over the imaginary time of STEPS at
    # 0.04: one run a distance.
    for d in $distances; do
      # The step the program takes there, from a one-step run's file.
      "$scan" "$d" --method dmc --steps 1 --target-error none --replicas 1 --walkers 2 \
        --threads 1 --quiet --csv "$work/probe.csv" >/dev/null || finished_with_notes
      own=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
        { print $c["dtau_per_hartree"] }' "$work/probe.csv")
      n=$(awk -v s="$steps" -v t="$own" -v j="$reference" 'BEGIN { printf "%d", s * j / t + 0.5 }')
      echo "$scan $d ${options[*]} --steps $n" >&2
      "$scan" "$d" "${options[@]}" --steps "$n" --csv "$work/tau-default-$d.csv" >/dev/null ||
        finished_with_notes
    done
    awk 'FNR > 1 || NR == 1' "$work"/tau-default-*.csv >"$work/tau-default.csv"
  else
    n=$(awk -v s="$steps" -v t="$tau" -v j="$reference" 'BEGIN { printf "%d", s * j / t + 0.5 }')
    # shellcheck disable=SC2086
    echo "$scan $distances ${options[*]} --dtau $tau --steps $n" >&2
    # shellcheck disable=SC2086
    "$scan" $distances "${options[@]}" --dtau "$tau" --steps "$n" --csv "$work/tau-$tau.csv" \
      >/dev/null || finished_with_notes
  fi
  echo "tau $tau: $((SECONDS - start)) s" >&2
done

status=0
# shellcheck disable=SC2086
python3 - "$work" $time_steps <<'PY' || status=$?
import csv, sys
work, taus = sys.argv[1], sys.argv[2:]

def rows(tau):
    with open(f"{work}/tau-{tau}.csv") as f:
        return {float(r["distance_A"]): r for r in csv.DictReader(f) if r["method"] == "dmc"}

def bias(r):
    return 1e3 * (float(r["energy_eV"]) - float(r["exact_eV"])), 1e3 * float(r["error_eV"])

runs = {tau: rows(tau) for tau in taus}
distances = sorted(runs[taus[0]])
print("DMC against the exact energy (energies in eV, differences in meV, tau in 1/hartree):")
print("   R/A  R/bohr   tau/Eh     steps  tau_eff/tau       E_DMC  error  E-exact  (E-exact)/error")
for d in distances:
    for tau in taus:
        r = runs[tau][d]
        b, s = bias(r)
        ratio = float(r["tau_eff_per_hartree"]) / float(r["dtau_per_hartree"])
        print(f"  {d:6.4f} {float(r['distance_bohr']):6.4f}  {float(r['dtau_per_hartree']):7.4f}"
              f"  {int(r['steps']) // int(r['replicas']):8d}  {ratio:11.5f}"
              f"  {float(r['energy_eV']):10.4f}  {s:5.2f}  {b:+7.2f}  {b / s:+15.2f}"
              + (f"  note: {r['note']}" if r["note"] else ""))
fixed = [t for t in taus if t != "default"]
if len(fixed) >= 2:
    print()
    print("the weighted fit E - exact = a tau^2 + b tau through each distance's given steps")
    print("(a in meV hartree^2, b in meV hartree; chi^2 of n - 2 degrees of freedom):")
    for d in distances:
        x = [float(t) for t in fixed]
        y, w = [], []
        for t in fixed:
            b, s = bias(runs[t][d])
            y.append(b)
            w.append(1 / s ** 2)
        # Normal equations of y = a x^2 + b x.
        s22 = sum(wi * xi ** 4 for wi, xi in zip(w, x))
        s21 = sum(wi * xi ** 3 for wi, xi in zip(w, x))
        s11 = sum(wi * xi ** 2 for wi, xi in zip(w, x))
        t2 = sum(wi * xi ** 2 * yi for wi, xi, yi in zip(w, x, y))
        t1 = sum(wi * xi * yi for wi, xi, yi in zip(w, x, y))
        det = s22 * s11 - s21 * s21
        a, b = (t2 * s11 - t1 * s21) / det, (s22 * t1 - s21 * t2) / det
        sa, sb = (s11 / det) ** 0.5, (s22 / det) ** 0.5
        chi2 = sum(wi * (yi - a * xi * xi - b * xi) ** 2 for wi, xi, yi in zip(w, x, y))
        print(f"  {d:6.4f}  a {a:+9.0f} +- {sa:6.0f}   b {b:+7.1f} +- {sb:5.1f}   chi^2 {chi2:.2f}")
if "default" in runs:
    print()
    print("at the default step, bias under 0.3 meV: |bias| within 0.3 meV + 2 errors, each error")
    print("at most 0.15 meV:")
    missed = []
    for d in distances:
        r = runs["default"][d]
        b, s = bias(r)
        ok = abs(b) <= 0.3 + 2 * s and s <= 0.15
        if not ok:
            missed.append(d)
        print(f"  {d:6.4f}  tau {float(r['dtau_per_hartree']):.4f}/Eh  {b:+6.2f} +- {s:.2f}"
              f"  {'met' if ok else 'MISSED'}")
    sys.exit(1 if missed else 0)
PY
echo "$SECONDS s on $threads threads, load $(cut -d' ' -f1-3 /proc/loadavg); CSV files in $work"
exit "$status"
