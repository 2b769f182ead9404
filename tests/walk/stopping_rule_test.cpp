// When a walk looks at its error: every check interval at first, then ever
// more sparsely, so that a long walk's looks stay a small part of its cost
// while it never runs on past its target by more than a sixteenth; and at
// a target only once its error has been reliable for half its length.
#include "walk/stopping_rule.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "io/byte_archive.h"
#include "stats/ar1.h"
#include "stats/reblocking.h"
#include "walk/walk_course.h"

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

// A correlated series (AR(1), tau = 19) and a target any reliable error
// meets: the walk ends at the first look at least twice as far as the
// first look whose error was reliable, not at that look, whose blocks are
// the ones its luck chose.
TEST(StoppingRule, WaitsForTwiceTheLengthAtWhichTheErrorWasFirstReliable) {
  const std::vector<double> x = testing_support::ar1_series(0.9, 1.0, 20000, 21);
  WalkSettings s;
  s.steps = std::int64_t(x.size());
  s.check_interval = 50;
  WalkProgress progress;
  const WalkControl control{nullptr, std::nullopt, &progress};

  // Without a target: every look, and whether its error was reliable.
  std::vector<std::pair<std::int64_t, bool>> looks;
  {
    const StoppingRule rule(s, true);
    WalkSeries series;
    WalkResult result;
    for (std::int64_t step = 1; step <= s.steps; ++step) {
      series.add(x[std::size_t(step - 1)], 1.0);
      progress.energy_error = std::numeric_limits<double>::infinity();
      ASSERT_FALSE(rule.finished(series, control, result) && step < s.steps);
      if (progress.energy_error != std::numeric_limits<double>::infinity())
        looks.emplace_back(step, series.estimate().reliable);
    }
  }
  std::int64_t first_reliable = -1, expected_end = -1;
  for (const auto& [step, reliable] : looks) {
    if (reliable && first_reliable < 0)
      first_reliable = step;
    if (reliable && first_reliable > 0 && step >= 2 * first_reliable) {
      expected_end = step;
      break;
    }
  }
  ASSERT_GT(first_reliable, 0);
  ASSERT_GT(expected_end, 0);

  s.target_error = 1e9;
  const StoppingRule rule(s, false);
  WalkSeries series;
  WalkResult result;
  std::int64_t end = 0;
  for (std::int64_t step = 1; step <= s.steps && end == 0; ++step) {
    series.add(x[std::size_t(step - 1)], 1.0);
    if (rule.finished(series, {}, result))
      end = step;
  }
  EXPECT_EQ(result.end, WalkEnd::target);
  EXPECT_EQ(series.reliable_since(), first_reliable);
  EXPECT_EQ(end, expected_end);
}

// A walk that ends at its length is held to the same: the series above,
// first reliable at 2,100 steps, is trusted over 5,000 steps and not over
// 3,000, though its error there meets the blocking's own test.
TEST(WalkCourse, TrustsAnErrorOnlyWhereItWasReliableAtHalfTheLength) {
  const std::vector<double> x = testing_support::ar1_series(0.9, 1.0, 20000, 21);
  struct Case {
    std::int64_t steps;
    bool trusted;
  };
  for (const Case c : {Case{3000, false}, Case{5000, true}}) {
    WalkSettings s;
    s.walkers = 1;
    s.steps = c.steps;
    s.check_interval = 50;
    WalkCourse course(s, false, 2);
    for (std::size_t i = 0; course.produced(x[i], 1.0, {}); ++i) {
    }
    const WalkResult r = course.result(1);
    ASSERT_EQ(r.steps, c.steps);
    EXPECT_EQ(r.energy.reliable, c.trusted) << c.steps << " steps: " << r.energy.note;
    if (!c.trusted) {
      EXPECT_EQ(r.energy.note, "too few blocks at half the series' length");
      EXPECT_TRUE(estimate(std::span(x).first(std::size_t(c.steps))).reliable);
    }
  }
}

// What the looks saw is saved with the series; a series saved before they
// were (format 5) reads as never looked at, so its walk waits afresh.
TEST(WalkSeries, KeepsItsFirstReliableLookThroughASave) {
  WalkSeries series;
  for (int i = 0; i < 400; ++i)
    series.add(std::sin(double(i)), 1.0);
  ASSERT_TRUE(series.look().reliable);
  ASSERT_EQ(series.reliable_since(), 400);

  ByteWriter writer;
  writer(series);
  ByteReader reader(writer.bytes(), format_version);
  WalkSeries read;
  reader(read);
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(read.reliable_since(), 400);
  EXPECT_EQ(read.steps(), 400);

  ByteWriter old;
  RunningBlocking blocking;
  for (int i = 0; i < 400; ++i)
    blocking.add(std::sin(double(i)), 1.0);
  old(blocking);
  ByteReader old_reader(old.bytes(), 5);
  WalkSeries read_old;
  old_reader(read_old);
  EXPECT_TRUE(old_reader.at_end());
  EXPECT_EQ(read_old.steps(), 400);
  EXPECT_EQ(read_old.reliable_since(), -1);
}

} // namespace
