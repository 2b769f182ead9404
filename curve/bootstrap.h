// The parametric bootstrap of a curve's analysis: every point redrawn from
// a normal distribution of its energy and error, the curve fitted and
// analysed again, many times. Resample k draws from Philox4x32-10 keyed by
// (seed, k), its deviates by the project's ziggurat, so that the same seed
// gives the same resamples on any machine and any number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "curve/curve_analysis.h"

inline constexpr int bootstrap_resamples = 200;
inline constexpr std::uint32_t bootstrap_seed = 1;

// The analyses of the resamples in order, for nuclei of a reduced mass;
// empty where a resample's curve gave none (no minimum inside its points,
// or no level). Once cancel is raised no resample starts: the ones left
// are empty too, and the caller knows by the flag.
std::vector<std::optional<CurveConstants>>
bootstrap_analyses(std::span<const CurveSample> samples, int resamples, std::uint32_t seed,
                   int threads, double reduced_mass = h2_reduced_mass,
                   const std::atomic<bool>* cancel = nullptr);

// The analysis of the k-th resample alone, as bootstrap_analyses gives it.
std::optional<CurveConstants> resample_analysis(std::span<const CurveSample> samples,
                                                std::uint32_t seed, std::uint32_t k,
                                                double reduced_mass);

// The k-th resample of the samples.
std::vector<CurveSample> resample(std::span<const CurveSample> samples, std::uint32_t seed,
                                  std::uint32_t k);
