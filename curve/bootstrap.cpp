#include "curve/bootstrap.h"

#include <Random123/philox.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "random/ziggurat.h"

namespace {

// The resample's words, in blocks of four.
class ResampleStream {
public:
  ResampleStream(std::uint32_t seed, std::uint32_t k) : key_{{seed, k}}, counter_{{0, 0, 0, 0}} {}

  std::uint32_t word() {
    if (next_ == 4) {
      block_ = r123::Philox4x32{}(counter_, key_);
      ++counter_.v[0];
      next_ = 0;
    }
    return block_[next_++];
  }

  double uniform() {
    const std::uint64_t high = word();
    const std::uint64_t bits = high << 32 | word();
    return (double(bits >> 11) + 0.5) * 0x1p-53;
  }

private:
  r123::Philox4x32::key_type key_;
  r123::Philox4x32::ctr_type counter_;
  r123::Philox4x32::ctr_type block_{};
  int next_ = 4;
};

std::optional<CurveConstants> analysis_of(std::span<const CurveSample> samples,
                                          double reduced_mass) {
  if (!spans_minimum(samples))
    return std::nullopt;
  return analyse_curve(FittedCurve(samples), reduced_mass);
}

} // namespace

std::vector<CurveSample> resample(std::span<const CurveSample> samples, std::uint32_t seed,
                                  std::uint32_t k) {
  ResampleStream stream(seed, k);
  std::vector<CurveSample> drawn(samples.begin(), samples.end());
  for (CurveSample& s : drawn)
    s.energy += s.error * ziggurat::gaussian(stream);
  return drawn;
}

std::vector<std::optional<CurveConstants>> bootstrap_analyses(std::span<const CurveSample> samples,
                                                              int resamples, std::uint32_t seed,
                                                              int threads, double reduced_mass) {
  std::vector<std::optional<CurveConstants>> analyses(std::size_t(std::max(0, resamples)));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int k; (k = next++) < resamples;)
      analyses[std::size_t(k)] =
          analysis_of(resample(samples, seed, std::uint32_t(k)), reduced_mass);
  };
  std::vector<std::jthread> pool;
  for (int t = 1; t < std::clamp(threads, 1, resamples); ++t)
    pool.emplace_back(work);
  work();
  return analyses;
}
