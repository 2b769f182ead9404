#include "random/random_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr StreamKey key{7, 0.74f, 0, StreamPurpose::dmc};

std::vector<double> draws(StreamKey k, int n) {
  PhiloxStream s(k);
  std::vector<double> v;
  for (int i = 0; i < n; ++i)
    v.push_back(s.uniform());
  return v;
}

TEST(PhiloxStream, EachPartOfTheKeyNamesAnotherStream) {
  const std::vector<double> base = draws(key, 8);
  EXPECT_EQ(draws(key, 8), base);
  StreamKey seed = key, distance = key, replica = key, purpose = key, time_step = key;
  seed.seed = 8;
  distance.distance = 0.75f;
  replica.replica = 1;
  purpose.purpose = StreamPurpose::vmc;
  time_step.time_step_index = 1;
  for (const StreamKey& other : {seed, distance, replica, purpose, time_step}) {
    const std::vector<double> v = draws(other, 8);
    for (int i = 0; i < 8; ++i)
      EXPECT_NE(v[i], base[i]);
  }
}

TEST(PhiloxStream, UniformsAreInsideTheOpenIntervalWithTheirMoments) {
  PhiloxStream s(key);
  constexpr int n = 1 << 20;
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    const double u = s.uniform();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    squares += u * u;
  }
  // Five standard errors: 1/sqrt(12 n) and sqrt(4/45 / n).
  EXPECT_NEAR(sum / n, 0.5, 5 * std::sqrt(1.0 / 12 / n));
  EXPECT_NEAR(squares / n, 1.0 / 3, 5 * std::sqrt(4.0 / 45 / n));
  EXPECT_EQ(s.blocks(), std::uint64_t(n / 2));
}

// The fraction of deviates below x against the normal CDF, at points in
// the body, the wedges and the tail beyond the base layer (r = 3.65).
TEST(Ziggurat, FollowsTheNormalDistributionIntoTheTail) {
  PhiloxStream s(key);
  constexpr int n = 1 << 22;
  const std::vector<double> points = {-4.0, -3.7, -3.0, -1.5, -0.3, 0.0, 0.8, 2.0, 3.6, 3.9};
  std::vector<int> below(points.size(), 0);
  double sum = 0, squares = 0, fourth = 0;
  for (int i = 0; i < n; ++i) {
    const double x = s.gaussian();
    sum += x;
    squares += x * x;
    fourth += x * x * x * x;
    for (std::size_t k = 0; k < points.size(); ++k)
      below[k] += x < points[k];
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double p = 0.5 * std::erfc(-points[k] / std::sqrt(2.0));
    EXPECT_NEAR(double(below[k]) / n, p, 5 * std::sqrt(p * (1 - p) / n)) << "x = " << points[k];
  }
  EXPECT_NEAR(sum / n, 0.0, 5 / std::sqrt(double(n)));
  EXPECT_NEAR(squares / n, 1.0, 5 * std::sqrt(2.0 / n));
  EXPECT_NEAR(fourth / n, 3.0, 5 * std::sqrt(96.0 / n));
}

TEST(Ziggurat, LayersHaveEqualAreasAndCloseAtTheTop) {
  const ziggurat::Tables& t = ziggurat::tables();
  for (int i = 1; i < ziggurat::layers; ++i)
    EXPECT_NEAR(t.x[i] * (t.fx[i + 1] - t.fx[i]), ziggurat::layer_area, 1e-9) << "layer " << i;
  // With the published r and v the recurrence itself arrives near 0.
  EXPECT_LT(t.x[ziggurat::layers - 1], 0.3);
}

} // namespace
