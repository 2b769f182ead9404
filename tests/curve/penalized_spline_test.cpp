// The banded fit against the same fit written densely in the spline's own
// values at the points (its second derivatives a linear map of them, the
// bending a quadratic form, the normal equations solved whole): the same
// fitted values and degrees of freedom at every penalty weight; and its
// limits, interpolation at no penalty and the weighted straight line at an
// overwhelming one.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <vector>

#include "curve/penalized_spline.h"
#include "reference/spline.h"

namespace {

struct Dense {
  Eigen::VectorXd values;
  double trace;
};

// Minimises sum w (f - y)^2 + lambda f' K f over the values f at the points,
// K the integral of S''^2 of the not-a-knot spline through f.
Dense dense_fit(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>& w, double lambda) {
  const Eigen::Index n = Eigen::Index(x.size());
  Eigen::MatrixXd second(n, n);
  for (Eigen::Index j = 0; j < n; ++j) {
    std::vector<double> unit(x.size(), 0.0);
    unit[std::size_t(j)] = 1;
    const CubicSpline s(x, unit, SplineEnds::not_a_knot);
    for (Eigen::Index i = 0; i < n; ++i)
      second(i, j) = s.second_derivatives()[std::size_t(i)];
  }
  Eigen::MatrixXd gram = Eigen::MatrixXd::Zero(n, n);
  for (Eigen::Index i = 0; i + 1 < n; ++i) {
    const double h = x[std::size_t(i + 1)] - x[std::size_t(i)];
    gram(i, i) += h / 3;
    gram(i + 1, i + 1) += h / 3;
    gram(i, i + 1) += h / 6;
    gram(i + 1, i) += h / 6;
  }
  const Eigen::MatrixXd bending = second.transpose() * gram * second;
  Eigen::MatrixXd weights = Eigen::MatrixXd::Zero(n, n);
  for (Eigen::Index i = 0; i < n; ++i)
    weights(i, i) = w[std::size_t(i)];
  const Eigen::MatrixXd hat = (weights + lambda * bending).lu().solve(weights);
  const Eigen::VectorXd data = Eigen::Map<const Eigen::VectorXd>(y.data(), n);
  return {hat * data, hat.trace()};
}

// Uneven points, weights over four decades, values of a curve with noise.
struct Case {
  std::vector<double> x, y, w;
};

Case uneven(int n) {
  Case c;
  double r = 0.7;
  for (int i = 0; i < n; ++i) {
    r += 0.1 + 0.07 * ((i * 7) % 5);
    c.x.push_back(r);
    c.y.push_back(std::exp(-r) * (1 + r) + 0.01 * std::sin(13.0 * i));
    c.w.push_back(std::pow(10.0, (i * 3) % 5 - 1.0));
  }
  return c;
}

TEST(PenalizedSpline, TheBandedFitIsTheDenseOne) {
  for (int n : {4, 5, 6, 9, 23}) {
    const Case c = uneven(n);
    const PenalizedSpline spline(c.x, c.w);
    for (double lambda : {0.0, 1e-6, 1e-3, 1.0, 1e3}) {
      const PenalizedSpline::Fit fit = spline.fit(c.y, lambda);
      const Dense dense = dense_fit(c.x, c.y, c.w, lambda);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(fit.values[std::size_t(i)], dense.values(i), 1e-9) << n << " " << lambda;
      EXPECT_NEAR(fit.trace, dense.trace, 1e-8) << n << " " << lambda;
      double chi2 = 0;
      for (int i = 0; i < n; ++i)
        chi2 += c.w[std::size_t(i)] * std::pow(dense.values(i) - c.y[std::size_t(i)], 2);
      EXPECT_NEAR(fit.chi_squared, chi2, 1e-9 * (1 + chi2)) << n << " " << lambda;
    }
  }
}

TEST(PenalizedSpline, NoPenaltyInterpolatesAndAnOverwhelmingOneGivesTheLine) {
  const Case c = uneven(12);
  const PenalizedSpline spline(c.x, c.w);
  const PenalizedSpline::Fit none = spline.fit(c.y, 0);
  for (std::size_t i = 0; i < c.x.size(); ++i)
    EXPECT_NEAR(none.values[i], c.y[i], 1e-11);
  EXPECT_NEAR(none.trace, 12, 1e-9);
  // The weighted least-squares line: two degrees of freedom.
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    sw += c.w[i];
    sx += c.w[i] * c.x[i];
    sy += c.w[i] * c.y[i];
    sxx += c.w[i] * c.x[i] * c.x[i];
    sxy += c.w[i] * c.x[i] * c.y[i];
  }
  const double slope = (sw * sxy - sx * sy) / (sw * sxx - sx * sx),
               intercept = (sy - slope * sx) / sw;
  const PenalizedSpline::Fit line =
      spline.fit(c.y, 1e7 * spline.points_scale() / spline.bending_scale());
  for (std::size_t i = 0; i < c.x.size(); ++i)
    EXPECT_NEAR(line.values[i], intercept + slope * c.x[i], 1e-6);
  EXPECT_NEAR(line.trace, 2, 1e-5);
}

} // namespace
