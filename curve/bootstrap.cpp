#include "curve/bootstrap.h"

#include <algorithm>
#include <atomic>

#include "curve/jobs_on_threads.h"
#include "random/random_stream.h"

std::vector<CurveSample> resample(std::span<const CurveSample> samples, std::uint32_t seed,
                                  std::uint32_t k) {
  // Resample k's own stream: the key (seed, k), blocks counted from 0.
  PhiloxStream stream({seed, k}, {0, 0, 0, 0});
  std::vector<CurveSample> drawn(samples.begin(), samples.end());
  for (CurveSample& s : drawn)
    s.energy += s.error * stream.gaussian();
  return drawn;
}

std::optional<CurveConstants> resample_analysis(std::span<const CurveSample> samples,
                                                std::uint32_t seed, std::uint32_t k,
                                                double reduced_mass) {
  return analyse_samples(resample(samples, seed, k), reduced_mass);
}

std::vector<std::optional<CurveConstants>> bootstrap_analyses(std::span<const CurveSample> samples,
                                                              int resamples, std::uint32_t seed,
                                                              int threads, double reduced_mass,
                                                              const std::atomic<bool>* cancel) {
  std::vector<std::optional<CurveConstants>> analyses(std::size_t(std::max(0, resamples)));
  run_jobs_on_threads(
      analyses.size(), threads,
      [&](std::size_t k) {
        analyses[k] = resample_analysis(samples, seed, std::uint32_t(k), reduced_mass);
      },
      cancel);
  return analyses;
}
