# shellcheck shell=bash disable=SC2034,SC2154 # root and build come in, scan, hartree, work and noisy_exact_curve go out
# Sourced by the bench scripts that run h2qmc-scan, with root and build
# set: builds it in build (Release) and sets scan (its path), hartree (the
# program's own in eV, e2^2/hbm, as its --units prints it, for time steps
# given per hartree) and work (WORK, made if missing, or a new temporary
# folder), where the script leaves its files.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target h2qmc-scan >/dev/null
scan=$build/scan/h2qmc-scan
hartree=$("$scan" --units | awk '$1 == "hartree" { print $2 }')
work=${WORK:-$(mktemp -d)}
mkdir -p "$work"

# noisy_exact_curve N SEED FILE: the exact curve from 0.4 to 3.0 Angstrom
# at N distances (its exact_hartree column, as --read --csv fills it in),
# each point with an error of 2 meV and Gaussian noise of that size.
noisy_exact_curve() {
  local n=$1 seed=$2 file=$3
  python3 -c "
n = $n
print('distance_A,method,energy_hartree,error_hartree')
for i in range(n):
    print(f'{0.4 + 2.6 * i / (n - 1):.7g},dmc,-1,1e-4')" >"$file.grid"
  "$scan" --read "$file.grid" --csv "$file.exact" >/dev/null 2>&1 || true
  python3 - "$file.exact" "$seed" >"$file" <<'PY'
import csv, random, sys
error = 0.002 / 27.211386245988
random.seed(int(sys.argv[2]))
print("distance_A,method,energy_hartree,error_hartree")
for r in csv.DictReader(open(sys.argv[1])):
    e = float(r["exact_hartree"]) + random.gauss(0, error)
    print(f"{r['distance_A']},dmc,{e:.10g},{error:.10g}")
PY
}
