// When a walk looks at its error: every check interval at first, then ever
// more sparsely, so that a long walk's looks stay a small part of its cost
// while it never runs on past its target by more than a sixteenth.
#include "walk/stopping_rule.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(StoppingRule, LooksSparselyAsTheSeriesGrowsButNeverFallsFarBehind) {
  WalkSettings s;
  s.steps = 200000;
  s.check_interval = 10;
  WalkProgress progress;
  const WalkControl control{nullptr, std::nullopt, &progress};
  const StoppingRule rule(s, true);
  WalkSeries series;
  WalkResult result;
  std::vector<std::int64_t> looks;
  for (std::int64_t step = 1; step <= s.steps; ++step) {
    series.add(std::sin(double(step)), 1.0);
    progress.energy_error = std::numeric_limits<double>::infinity();
    if (rule.finished(series, control, result))
      break;
    if (progress.energy_error != std::numeric_limits<double>::infinity())
      looks.push_back(step);
  }
  ASSERT_GE(looks.size(), 16u);
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(looks[k], 10 * (k + 1));
  for (std::size_t k = 1; k < looks.size(); ++k) {
    EXPECT_EQ(looks[k] % s.check_interval, 0);
    EXPECT_LE(looks[k] - looks[k - 1], std::max<std::int64_t>(10, looks[k] / 16)) << looks[k];
  }
  // 16 for each doubling beyond the first 160 steps: about 180, not 20,000.
  EXPECT_LE(looks.size(), 16u * (1 + std::bit_width(std::uint64_t(s.steps / 160))));
  EXPECT_GE(looks.back(), s.steps - s.steps / 16);
}

} // namespace
