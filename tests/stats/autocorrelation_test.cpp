// The autocorrelation time against AR(1) series, whose tau is
// (1 + phi) / (1 - phi): short ones summed directly, long ones through
// chunks, and series too short to say.
#include <gtest/gtest.h>

#include <cmath>

#include "stats/ar1.h"
#include "stats/autocorrelation.h"
#include "stats/running_blocking.h"

namespace {

struct Case {
  double phi;
  std::size_t n;
};

class Ar1Time : public ::testing::TestWithParam<Case> {};

// Fixed seeds; within 4 of the estimate's own errors, which Sokal's
// formula gives to some 10 %, and within 25 % whatever those say.
TEST_P(Ar1Time, MeetsTheExactTimeWithinItsError) {
  const Case c = GetParam();
  const double exact = testing_support::ar1_autocorrelation_time(c.phi);
  const auto series = testing_support::ar1_series(c.phi, 1.0, c.n, 17);
  const AutocorrelationTime t = autocorrelation_time(series);
  EXPECT_TRUE(t.reliable);
  EXPECT_NEAR(t.steps, exact, 4 * t.error) << "phi " << c.phi;
  EXPECT_NEAR(t.steps, exact, 0.25 * exact);
  EXPECT_GE(double(t.window), 3 * t.steps * 0.9);
}

// Uncorrelated, short-correlated, and slow series of a million steps,
// read through chunks of 16 steps.
INSTANTIATE_TEST_SUITE_P(Series, Ar1Time,
                         ::testing::Values(Case{0.0, 20000}, Case{0.9, 100000},
                                           Case{0.995, 1000000}));

TEST(AutocorrelationTime, SaysWhenTheSeriesIsTooShortOrFlat) {
  const auto slow = testing_support::ar1_series(0.999, 1.0, 5000, 3);
  EXPECT_FALSE(autocorrelation_time(slow).reliable); // 5000 steps, tau near 2000
  EXPECT_TRUE(std::isnan(autocorrelation_time(std::vector<double>(100, 1.5)).steps));
  EXPECT_TRUE(std::isnan(autocorrelation_time(std::vector<double>(5, 1.0)).steps));
}

} // namespace

namespace {

// Blocks at least as long as a slow part needs: the level chosen is the
// first that long, and a series too short for 16 of them says so.
TEST(LeastBlockSize, TakesTheFirstLevelThatLongOrSaysThereAreTooFew) {
  const auto series = testing_support::ar1_series(0.5, 1.0, 1 << 16, 5);
  RunningBlocking blocking;
  for (double x : series)
    blocking.add(x);
  const Estimate free = blocking.estimate(), long_blocks = blocking.estimate(1000);
  EXPECT_TRUE(free.reliable);
  EXPECT_LT(free.block_size, 1000);
  EXPECT_EQ(long_blocks.block_size, 1024);
  EXPECT_TRUE(long_blocks.reliable) << long_blocks.note;
  const Estimate too_long = blocking.estimate(8192);
  EXPECT_EQ(too_long.block_size, 8192);
  EXPECT_FALSE(too_long.reliable);
  EXPECT_NE(too_long.note.find("too few blocks of 8192 steps"), std::string::npos) << too_long.note;
}

} // namespace
