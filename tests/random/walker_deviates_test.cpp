// Each walker's random numbers depend on the walk's key, the step and the
// walker alone: the same bits however the population is split into
// batches and on every vector path, Gaussian by the ziggurat's fast and
// slow paths alike; and they are the normal and uniform distributions.
#include "random/walker_deviates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr StreamKey key{7, 0.74f, 3, StreamPurpose::dmc, 1};
constexpr std::size_t population = 64, gaussians = 6, uniforms = 1;

// Every walker's deviates at step, drawn in batches of batch walkers,
// walker by walker: gaussians then uniforms.
std::vector<double> drawn(std::uint64_t step, std::size_t batch) {
  const WalkerDeviates deviates(key);
  std::vector<double> all;
  Columns c;
  for (std::size_t first = 0; first < population; first += batch) {
    const std::size_t n = std::min(batch, population - first);
    deviates.draw(step, first, n, gaussians, uniforms, c);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < gaussians + uniforms; ++j)
        all.push_back(c[j][i]);
  }
  return all;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(WalkerDeviates, AreTheSameForBatchesOfOneSevenAndSixtyFour) {
  for (std::uint64_t step : {0ull, 1ull, 12345ull, (1ull << 36) + 5}) {
    const std::vector<double> whole = drawn(step, 64);
    EXPECT_TRUE(same_bits(drawn(step, 1), whole)) << "step " << step;
    EXPECT_TRUE(same_bits(drawn(step, 7), whole)) << "step " << step;
  }
}

TEST(WalkerDeviates, AreTheSameOnEveryVectorPath) {
  const VectorPath taken = vector_path();
  std::vector<std::vector<double>> on_paths;
  for (VectorPath path : vector_paths) {
    if (!supported(path))
      continue;
    use_vector_path(path);
    std::vector<double> steps;
    for (std::uint64_t step = 0; step < 50; ++step) {
      const std::vector<double> d = drawn(step, 64);
      steps.insert(steps.end(), d.begin(), d.end());
    }
    on_paths.push_back(steps);
  }
  use_vector_path(taken);
  for (const std::vector<double>& d : on_paths)
    EXPECT_TRUE(same_bits(d, on_paths.front()));
}

// Another step, walker or key gives other numbers.
TEST(WalkerDeviates, EachStepWalkerAndKeyDrawsItsOwn) {
  const std::vector<double> at_0 = drawn(0, 64), at_1 = drawn(1, 64);
  int equal = 0;
  for (std::size_t i = 0; i < at_0.size(); ++i)
    equal += at_0[i] == at_1[i];
  EXPECT_EQ(equal, 0);
  EXPECT_NE(at_0[0], at_0[gaussians + uniforms]); // walker 0 against walker 1
  Columns a, b;
  WalkerDeviates(key).draw(0, 0, 8, gaussians, uniforms, a);
  StreamKey other = key;
  other.time_step_index = 2;
  WalkerDeviates(other).draw(0, 0, 8, gaussians, uniforms, b);
  EXPECT_NE(a[0][0], b[0][0]);
  EXPECT_NE(WalkerDeviates(key).step_uniform(0), WalkerDeviates(key).step_uniform(1));
}

// 2^21 Gaussians (about 1 % of them finished on the slow path) and 2^18
// uniforms against their distributions' moments and the normal CDF, at
// five standard errors, so that a seeded run fails only for a fault.
TEST(WalkerDeviates, FollowTheNormalAndUniformDistributions) {
  const WalkerDeviates deviates(key);
  Columns c;
  const std::vector<double> points = {-4.0, -3.7, -3.0, -1.5, 0.0, 0.8, 2.0, 3.6, 3.9};
  std::vector<double> below(points.size(), 0);
  double n = 0, sum = 0, squares = 0, fourth = 0, un = 0, usum = 0, usquares = 0;
  for (std::uint64_t step = 0; step < 1024; ++step) {
    deviates.draw(step, 0, 256, 8, 1, c);
    for (std::size_t j = 0; j < 8; ++j)
      for (std::size_t i = 0; i < 256; ++i) {
        const double x = c[j][i];
        ++n;
        sum += x;
        squares += x * x;
        fourth += x * x * x * x;
        for (std::size_t k = 0; k < points.size(); ++k)
          below[k] += x < points[k];
      }
    for (std::size_t i = 0; i < 256; ++i) {
      const double u = c[8][i];
      ASSERT_GT(u, 0.0);
      ASSERT_LT(u, 1.0);
      ++un;
      usum += u;
      usquares += u * u;
    }
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double p = 0.5 * std::erfc(-points[k] / std::sqrt(2.0));
    EXPECT_NEAR(below[k] / n, p, 5 * std::sqrt(p * (1 - p) / n)) << "x = " << points[k];
  }
  EXPECT_NEAR(sum / n, 0.0, 5 / std::sqrt(n));
  EXPECT_NEAR(squares / n, 1.0, 5 * std::sqrt(2.0 / n));
  EXPECT_NEAR(fourth / n, 3.0, 5 * std::sqrt(96.0 / n));
  EXPECT_NEAR(usum / un, 0.5, 5 * std::sqrt(1.0 / 12 / un));
  EXPECT_NEAR(usquares / un, 1.0 / 3, 5 * std::sqrt(4.0 / 45 / un));
}

TEST(WalkerDeviates, RefusesMoreThanItsCounterHolds) {
  const WalkerDeviates deviates(key);
  Columns c;
  EXPECT_THROW(deviates.draw(1ull << 40, 0, 1, 6, 1, c), std::invalid_argument);
  EXPECT_THROW(deviates.draw(0, 0, 1, 17, 1, c), std::invalid_argument);
  EXPECT_THROW(deviates.draw(0, 0xffffffffu, 1, 6, 1, c), std::invalid_argument);
  StreamKey many = key;
  many.time_step_index = 256;
  EXPECT_THROW(WalkerDeviates{many}, std::invalid_argument);
}

} // namespace
