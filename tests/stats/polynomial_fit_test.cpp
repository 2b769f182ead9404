// Weighted polynomials, and the extrapolation that the points choose:
// the line where they lie on one, the quadratic where they bend.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/polynomial_fit.h"
#include "stats/weighted_line.h"

namespace {

const std::vector<double> steps = {0.0025, 0.005, 0.01, 0.02};
const std::vector<double> sigma = {4e-6, 3e-6, 2e-6, 2e-6};

// The line's intercept and its error are weighted_line's.
TEST(PolynomialFit, OfDegreeOneIsTheWeightedLine) {
  const std::vector<double> y = {-1.16402, -1.16401, -1.16404, -1.16395};
  const PolynomialFit fit = weighted_polynomial(steps, y, sigma, 1);
  const LineFit line = weighted_line(steps, y, sigma);
  EXPECT_NEAR(fit.intercept(), line.intercept, 1e-12);
  EXPECT_NEAR(fit.coefficients[1], line.slope, 1e-9);
  EXPECT_NEAR(fit.intercept_error, line.intercept_error, 1e-12);
  EXPECT_NEAR(fit.chi_squared, line.chi_squared, 1e-6);
  EXPECT_EQ(fit.degrees_of_freedom, 2);
}

struct Case {
  const char* name;
  double c0, c1, c2;
  int chosen;
};

class Extrapolation : public ::testing::TestWithParam<Case> {};

// Points on the curve exactly: a straight time-step error keeps the line, a
// bend of 40 error bars across the steps takes the quadratic, and each
// gives the value at 0.
TEST_P(Extrapolation, ChoosesTheFormThePointsShow) {
  const Case c = GetParam();
  std::vector<double> y;
  for (double t : steps)
    y.push_back(c.c0 + c.c1 * t + c.c2 * t * t);
  const PolynomialFit fit = extrapolation_to_zero(steps, y, sigma);
  EXPECT_EQ(fit.degree, c.chosen) << c.name;
  EXPECT_NEAR(fit.intercept(), c.c0, 1e-10) << c.name;
  EXPECT_GT(fit.intercept_error, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, Extrapolation,
                         ::testing::Values(Case{"line", -1.164025, 3e-3, 0, 1},
                                           Case{"bend", -1.164025, -5e-3, 0.2, 2},
                                           Case{"flat", -1.164025, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three points leave a quadratic no degree of freedom to test it by: the
// line stays, however bent.
TEST(Extrapolation, NeedsFourPointsForTheQuadratic) {
  const std::vector<double> x = {0.005, 0.01, 0.02}, s = {1e-6, 1e-6, 1e-6};
  std::vector<double> y;
  for (double t : x)
    y.push_back(-1 + 0.3 * t * t);
  EXPECT_EQ(extrapolation_to_zero(x, y, s).degree, 1);
}

TEST(PolynomialFit, RefusesTooFewPointsOrBadErrors) {
  const std::vector<double> x = {0.01, 0.02}, y = {1, 2};
  EXPECT_EQ(weighted_polynomial(x, y, std::vector<double>{1, 1}, 2).degree, -1);
  EXPECT_EQ(weighted_polynomial(x, y, std::vector<double>{1, 0}, 1).degree, -1);
  EXPECT_EQ(
      weighted_polynomial(std::vector<double>{0.01, 0.01}, y, std::vector<double>{1, 1}, 1).degree,
      -1);
}

} // namespace
