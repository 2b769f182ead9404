// The curve's analysis as the number of points grows: one fit, banded
// against the dense form of before (bench/dense_fit.h), and the whole
// report (the fit, the exact curve on the same distances, 200 bootstrap
// resamples on every processor). Points: the exact curve from 0.4 to 3.0
// Angstrom with errors of 2 meV and noise of that size, drawn once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "curve/curve_report.h"
#include "curve/fitted_curve.h"
#include "dense_fit.h"
#include "reference/exact_curve.h"
#include "reference/literature_units.h"

namespace {

std::vector<CurveSample> noisy_curve(int points) {
  std::vector<CurveSample> samples;
  const double error = hartree_of_eV(0.002);
  for (int i = 0; i < points; ++i) {
    const double d = 0.4 + 2.6 * i / (points - 1);
    // Deviates of about one error, fixed, so every run fits the same points.
    const double deviate =
        1.7 * (2 * std::fmod(std::fabs(std::sin(12.9898 * i)) * 43758.5453, 1.0) - 1);
    samples.push_back(
        {d / codata_bohr_angstrom, *exact_energy_hartree(d) + deviate * error, error});
  }
  return samples;
}

void BM_fit_banded(benchmark::State& state) {
  const std::vector<CurveSample> samples = noisy_curve(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(FittedCurve(samples).energy(2.6));
}

void BM_fit_dense(benchmark::State& state) {
  const std::vector<CurveSample> samples = noisy_curve(int(state.range(0)));
  std::vector<double> x, g, sigma;
  for (const CurveSample& s : samples) {
    const double e = std::exp(spline_exponent * s.distance) * s.distance;
    x.push_back(s.distance);
    g.push_back((s.energy + 1) * e);
    sigma.push_back(s.error * e);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(baseline::dense_fit(x, g, sigma).weight);
}

void BM_curve_report(benchmark::State& state) {
  const std::vector<CurveSample> samples = noisy_curve(int(state.range(0)));
  const int threads = int(std::thread::hardware_concurrency());
  for (auto _ : state)
    benchmark::DoNotOptimize(curve_report(samples, threads));
}

} // namespace

BENCHMARK(BM_fit_banded)
    ->Name("curve_fit/banded")
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fit_dense)
    ->Name("curve_fit/dense")
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curve_report)
    ->Name("curve_report")
    ->Arg(14)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
