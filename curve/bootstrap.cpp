#include "curve/bootstrap.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "random/random_stream.h"

namespace {

std::optional<CurveConstants> analysis_of(std::span<const CurveSample> samples,
                                          double reduced_mass) {
  if (!spans_minimum(samples))
    return std::nullopt;
  try {
    return analyse_curve(FittedCurve(samples), reduced_mass);
  } catch (const std::invalid_argument&) {
    // A resample whose energies overflow, of points whose errors do.
    return std::nullopt;
  }
}

} // namespace

std::vector<CurveSample> resample(std::span<const CurveSample> samples, std::uint32_t seed,
                                  std::uint32_t k) {
  // Resample k's own stream: the key (seed, k), blocks counted from 0.
  PhiloxStream stream({seed, k}, {0, 0, 0, 0});
  std::vector<CurveSample> drawn(samples.begin(), samples.end());
  for (CurveSample& s : drawn)
    s.energy += s.error * stream.gaussian();
  return drawn;
}

std::vector<std::optional<CurveConstants>> bootstrap_analyses(std::span<const CurveSample> samples,
                                                              int resamples, std::uint32_t seed,
                                                              int threads, double reduced_mass,
                                                              const std::atomic<bool>* cancel) {
  std::vector<std::optional<CurveConstants>> analyses(std::size_t(std::max(0, resamples)));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int k; (k = next++) < resamples && !(cancel != nullptr && cancel->load());)
      analyses[std::size_t(k)] =
          analysis_of(resample(samples, seed, std::uint32_t(k)), reduced_mass);
  };
  std::vector<std::jthread> pool;
  for (int t = 1; t < std::clamp(threads, 1, resamples); ++t)
    pool.emplace_back(work);
  work();
  return analyses;
}
