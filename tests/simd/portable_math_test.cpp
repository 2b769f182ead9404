// The project's own exp and log against the standard library's over their
// whole range, to 2 ulp, and the same bits on every vector path; the
// special values as IEEE has them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "math_kernel.h"
#include "simd/columns.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// |a - b| in units of the last place of b; subnormals in the subnormal spacing.
double ulps(double a, double b) {
  const double spacing = std::nextafter(std::fabs(b), infinity) - std::fabs(b);
  return std::fabs(a - b) / spacing;
}

struct Values {
  std::vector<double, simd::AlignedAllocator<double>> x, exp, log;
};

Values on_path(VectorPath path, const std::vector<double>& x) {
  Values v{{x.begin(), x.end()}, {}, {}};
  v.exp.resize(x.size());
  v.log.resize(x.size());
  exp_and_log.on(path)(v.x.data(), x.size(), v.exp.data(), v.log.data());
  return v;
}

// Arguments across exp's range, where results are normal and subnormal,
// near 0 where exp is nearly 1 + x, and at the ends of the reduction's
// intervals (x near k ln2 / 2).
std::vector<double> exp_arguments() {
  std::mt19937_64 engine(1);
  std::uniform_real_distribution<double> range(-745.0, 709.78), small(-1e-3, 1e-3);
  std::vector<double> x;
  for (int i = 0; i < 200000; ++i)
    x.push_back(range(engine));
  for (int i = 0; i < 20000; ++i)
    x.push_back(small(engine));
  for (int k = -2000; k <= 2000; ++k)
    for (double d : {-1e-12, 0.0, 1e-12})
      x.push_back(k * 0.34657359027997264 + d);
  return x;
}

// Positive doubles of every exponent, subnormals among them, and values
// near 1, where log is nearly x - 1.
std::vector<double> log_arguments() {
  std::mt19937_64 engine(2);
  std::vector<double> x;
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(engine() >> 1);
    if (std::isfinite(v) && v > 0)
      x.push_back(v);
  }
  std::uniform_real_distribution<double> near_one(0.99, 1.01);
  for (int i = 0; i < 20000; ++i)
    x.push_back(near_one(engine));
  return x;
}

TEST(PortableMath, ExpIsWithinTwoUlpOfTheLibrarysOverItsRange) {
  const std::vector<double> x = exp_arguments();
  const Values v = on_path(vector_path(), x);
  double worst = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double u = ulps(v.exp[i], std::exp(x[i]));
    worst = std::max(worst, u);
    ASSERT_LE(u, 2.0) << "exp(" << x[i] << ") = " << v.exp[i] << ", not " << std::exp(x[i]);
  }
  EXPECT_LE(worst, 1.0) << "fdlibm's form is within 1 ulp";
}

TEST(PortableMath, LogIsWithinTwoUlpOfTheLibrarysOverItsRange) {
  const std::vector<double> x = log_arguments();
  const Values v = on_path(vector_path(), x);
  for (std::size_t i = 0; i < x.size(); ++i)
    ASSERT_LE(ulps(v.log[i], std::log(x[i])), 2.0)
        << "log(" << x[i] << ") = " << v.log[i] << ", not " << std::log(x[i]);
}

TEST(PortableMath, SpecialValuesAreIeeesOnEveryPath) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> x = {0.0, -0.0, -1.0,   infinity, -infinity,
                                 nan, 1.0,  1e-320, 710.0,    -746.0};
  for (VectorPath path : vector_paths) {
    if (!supported(path))
      continue;
    const Values v = on_path(path, x);
    EXPECT_EQ(v.exp[0], 1.0);
    EXPECT_EQ(v.exp[3], infinity);
    EXPECT_EQ(v.exp[4], 0.0);
    EXPECT_TRUE(std::isnan(v.exp[5]));
    EXPECT_EQ(v.exp[8], infinity);
    EXPECT_EQ(v.exp[9], 0.0);
    EXPECT_EQ(v.log[0], -infinity);
    EXPECT_EQ(v.log[1], -infinity);
    EXPECT_TRUE(std::isnan(v.log[2]));
    EXPECT_EQ(v.log[3], infinity);
    EXPECT_TRUE(std::isnan(v.log[4]));
    EXPECT_TRUE(std::isnan(v.log[5]));
    EXPECT_EQ(v.log[6], 0.0);
    EXPECT_NEAR(v.log[7], std::log(1e-320), 1e-12);
  }
}

TEST(PortableMath, EveryPathGivesTheSameBits) {
  std::vector<double> x = exp_arguments();
  const std::vector<double> logs = log_arguments();
  x.insert(x.end(), logs.begin(), logs.end());
  const Values reference = on_path(VectorPath::sse2, x);
  for (VectorPath path : vector_paths) {
    if (!supported(path))
      continue;
    const Values v = on_path(path, x);
    EXPECT_EQ(std::memcmp(v.exp.data(), reference.exp.data(), x.size() * sizeof(double)), 0)
        << path_name(path);
    EXPECT_EQ(std::memcmp(v.log.data(), reference.log.data(), x.size() * sizeof(double)), 0)
        << path_name(path);
  }
}

} // namespace
