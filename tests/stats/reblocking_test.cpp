// The blocking analysis against series whose error is known: AR(1)
// processes, a weighted series against the same values repeated, a small
// case worked by hand, and series too short or too strange to trust.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ar1.h"
#include "stats/reblocking.h"

using testing_support::ar1_autocorrelation_time;
using testing_support::ar1_series;
using testing_support::ar1_variance_of_mean;

namespace {

struct Ar1Case {
  const char* name;
  double phi;
  std::uint64_t seed;
};

void PrintTo(const Ar1Case& c, std::ostream* os) {
  *os << c.name;
}

class Ar1 : public ::testing::TestWithParam<Ar1Case> {};

// N = 2^20 values of unit innovation variance, one seed per case. Tolerance:
// four of the estimate's own error of error (4 sigma); the flat-top error
// leaves none of the level's bias of 2 phi / ((1 - phi^2) B) in the
// variance, and what remains of the next order is far below that.
TEST_P(Ar1, ErrorAndAutocorrelationTimeAreTheExactOnes) {
  const double phi = GetParam().phi;
  constexpr std::size_t n = std::size_t(1) << 20;
  const std::vector<double> x = ar1_series(phi, 1.0, n, GetParam().seed);
  const BlockingAnalysis analysis = blocking_analysis(x);
  const Estimate& e = analysis.estimate;
  ASSERT_TRUE(e.reliable) << e.note;
  EXPECT_EQ(e.samples, std::int64_t(n));
  EXPECT_GE(e.blocks, minimum_blocks);

  const double exact_error = std::sqrt(ar1_variance_of_mean(phi, 1.0, n));
  EXPECT_NEAR(e.error, exact_error, 4 * e.error_of_error) << "block size " << e.block_size;
  // The same against this sample's naive error; for phi = 0 that is s/sqrt(N).
  const double tau = ar1_autocorrelation_time(phi);
  EXPECT_NEAR(e.error, std::sqrt(tau) * analysis.levels[0].error, 4 * e.error_of_error);
  // tau goes as error^2: twice the relative error of the error.
  EXPECT_NEAR(e.autocorrelation_time, tau, 4 * 2 * e.error_of_error / e.error * tau);
  EXPECT_NEAR(e.mean, 0.0, 4 * exact_error);
}

INSTANTIATE_TEST_SUITE_P(Phi, Ar1,
                         ::testing::Values(Ar1Case{"Uncorrelated", 0.0, 11},
                                           Ar1Case{"Anticorrelated", -0.5, 12},
                                           Ar1Case{"Phi0_5", 0.5, 13}, Ar1Case{"Phi0_9", 0.9, 14},
                                           Ar1Case{"Phi0_99", 0.99, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Short series with a slow tail, as DMC's energies have: a fast AR(1)
// (phi = 0.5) and a slow one of a fifth its innovations (phi = 0.95), 4096
// values, of which the criterion's level holds some 32 blocks. The chosen
// level's own error^2 falls 10 % short of the exact variance of the mean
// (9 of its standard errors over these 500 series); the flat-top error^2
// is to be within 4 standard errors of it (it is 4 % above: the floor at
// the level's own error).
TEST(FlatTop, ShortSeriesWithASlowTailGetTheirWholeError) {
  constexpr std::size_t n = 4096;
  constexpr int series = 500;
  const double exact = ar1_variance_of_mean(0.5, 1.0, n) + ar1_variance_of_mean(0.95, 0.2, n);
  double sum = 0, squares = 0;
  for (int k = 0; k < series; ++k) {
    std::vector<double> x = ar1_series(0.5, 1.0, n, 1000 + 2 * std::uint64_t(k));
    const std::vector<double> slow = ar1_series(0.95, 0.2, n, 1001 + 2 * std::uint64_t(k));
    for (std::size_t i = 0; i < n; ++i)
      x[i] += slow[i];
    const Estimate e = estimate(x);
    ASSERT_TRUE(e.reliable) << e.note;
    const double ratio = e.error * e.error / exact;
    sum += ratio;
    squares += ratio * ratio;
  }
  const double mean = sum / series;
  const double standard_error = std::sqrt((squares / series - mean * mean) / (series - 1));
  EXPECT_NEAR(mean, 1.0, 4 * standard_error);
}

// Where the table falls from B/2 to B, noise alone, the level is its own
// estimate; level 0 has no level below.
TEST(FlatTop, IsNeverBelowTheLevelsOwnError) {
  const std::vector<BlockingLevel> rising{{1, 64, 0, 0.6, 0.05}, {2, 32, 0, 0.8, 0.1}};
  EXPECT_DOUBLE_EQ(flat_top_error(rising, 1).error, std::sqrt(2 * 0.64 - 0.36));
  const std::vector<BlockingLevel> falling{{1, 64, 0, 0.9, 0.08}, {2, 32, 0, 0.8, 0.1}};
  EXPECT_DOUBLE_EQ(flat_top_error(falling, 1).error, 0.8);
  EXPECT_DOUBLE_EQ(flat_top_error(falling, 0).error, 0.9);
  EXPECT_DOUBLE_EQ(flat_top_error(falling, 0).error_of_error, 0.08);
  EXPECT_GT(flat_top_error(rising, 1).error_of_error, rising[1].error_of_error);
}

// Weights w and 4 - w in each pair of steps, w in {1, 2, 3}: blocks of two
// steps then hold the same values as blocks of four of the series in which
// each value is repeated as often as its weight says, level for level.
TEST(Weights, IntegerWeightsAreTheSameDataRepeated) {
  constexpr std::size_t n = 4096;
  const std::vector<double> x = ar1_series(0.5, 1.0, n, 77);
  testing_support::Gaussian gauss(78);
  std::vector<double> weights(n), repeated;
  for (std::size_t j = 0; j < n; j += 2) {
    weights[j] = gauss() < 0 ? 1 : (gauss() < 0 ? 2 : 3);
    weights[j + 1] = 4 - weights[j];
  }
  for (std::size_t i = 0; i < n; ++i)
    repeated.insert(repeated.end(), int(weights[i]), x[i]);

  const std::vector<BlockingLevel> weighted = reblock(x, weights);
  const std::vector<BlockingLevel> plain = reblock(repeated);
  ASSERT_EQ(weighted.size() + 1, plain.size());
  for (std::size_t k = 1; k < weighted.size(); ++k) {
    const BlockingLevel &w = weighted[k], &p = plain[k + 1];
    EXPECT_EQ(w.block_size * 2, p.block_size) << "level " << k;
    EXPECT_EQ(w.blocks, p.blocks) << "level " << k;
    // Sums of a few thousand terms in other orders.
    EXPECT_NEAR(w.mean, p.mean, 1e-13) << "level " << k;
    EXPECT_NEAR(w.error, p.error, 1e-12 * p.error) << "level " << k;
    EXPECT_NEAR(w.error_of_error, p.error_of_error, 1e-12 * p.error) << "level " << k;
  }
  EXPECT_NEAR(estimate(x, weights).mean, estimate(repeated).mean, 1e-13);
}

// x = 1, 3, 2, 6 with weights 1, 3, 2, 2. Level 0: mean 26/8 = 3.25,
// sum w (x - m)^2 = 5.0625 + 0.1875 + 3.125 + 15.125 = 23.5, error^2 =
// 23.5 / (3 * 8). Level 1: blocks (1 + 9)/4 = 2.5 and (4 + 12)/4 = 4 of
// weight 4, sum W (m - 3.25)^2 = 4.5, error^2 = 4.5 / (1 * 8) = 0.5625.
TEST(Weights, SmallCaseByHand) {
  const std::vector<double> x{1, 3, 2, 6}, w{1, 3, 2, 2};
  const std::vector<BlockingLevel> levels = reblock(x, w);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].block_size, 1);
  EXPECT_EQ(levels[0].blocks, 4);
  EXPECT_DOUBLE_EQ(levels[0].mean, 3.25);
  EXPECT_DOUBLE_EQ(levels[0].error, std::sqrt(23.5 / 24));
  EXPECT_DOUBLE_EQ(levels[0].error_of_error, std::sqrt(23.5 / 24) / std::sqrt(6.0));
  EXPECT_EQ(levels[1].block_size, 2);
  EXPECT_EQ(levels[1].blocks, 2);
  EXPECT_DOUBLE_EQ(levels[1].mean, 3.25);
  EXPECT_DOUBLE_EQ(levels[1].error, 0.75);
  EXPECT_DOUBLE_EQ(levels[1].error_of_error, 0.75 / std::sqrt(2.0));
}

struct UntrustedCase {
  const char* name;
  std::vector<double> values, weights;
  const char* note; //!< a part of the note expected
};

std::vector<UntrustedCase> untrusted_cases() {
  std::vector<double> ramp(4096);
  for (std::size_t t = 0; t < ramp.size(); ++t)
    ramp[t] = double(t);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> with_nan = ar1_series(0.0, 1.0, 1000, 5);
  with_nan[500] = nan;
  return {
      {"FewValues", ar1_series(0.0, 1.0, 10, 1), {}, "too few samples"},
      {"OneValue", {1.0}, {}, "too few samples"},
      // Equilibrating: the error grows with the block size without end.
      {"Ramp", ramp, {}, "no block size meets the criterion"},
      // tau = 19: the criterion asks for B >= 128, which leaves 15 blocks at most.
      {"ShortCorrelated", ar1_series(0.9, 1.0, 2000, 3), {}, "too few blocks"},
      {"Constant", std::vector<double>(1000, -31.5), {}, "no fluctuation"},
      {"NotANumber", with_nan, {}, "not finite"},
      {"ZeroWeight", {1, 2, 3, 4}, {1, 0, 1, 1}, "weight"},
  };
}

void PrintTo(const UntrustedCase& c, std::ostream* os) {
  *os << c.name;
}

class Untrusted : public ::testing::TestWithParam<UntrustedCase> {};

TEST_P(Untrusted, IsMarkedWithANote) {
  const Estimate e = estimate(GetParam().values, GetParam().weights);
  EXPECT_FALSE(e.reliable);
  EXPECT_NE(e.note.find(GetParam().note), std::string::npos) << e.note;
}

INSTANTIATE_TEST_SUITE_P(Series, Untrusted, ::testing::ValuesIn(untrusted_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
