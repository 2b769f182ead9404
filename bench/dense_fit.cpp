#include "dense_fit.h"

#include <Eigen/Dense>

#include <cmath>

#include "reference/spline.h"

namespace baseline {

namespace {

// Column j: the second derivatives of the not-a-knot spline through unit value j.
Eigen::MatrixXd second_derivative_map(const std::vector<double>& x) {
  const Eigen::Index n = Eigen::Index(x.size());
  Eigen::MatrixXd map(n, n);
  for (Eigen::Index j = 0; j < n; ++j) {
    std::vector<double> unit(x.size(), 0.0);
    unit[std::size_t(j)] = 1;
    const CubicSpline s(x, unit, SplineEnds::not_a_knot);
    for (Eigen::Index i = 0; i < n; ++i)
      map(i, j) = s.second_derivatives()[std::size_t(i)];
  }
  return map;
}

// The integral of S''^2: S'' linear on each piece, h/3 (M_i^2 + M_i M_(i+1) + M_(i+1)^2).
Eigen::MatrixXd bending(const std::vector<double>& x) {
  const Eigen::Index n = Eigen::Index(x.size());
  Eigen::MatrixXd gram = Eigen::MatrixXd::Zero(n, n);
  for (Eigen::Index i = 0; i + 1 < n; ++i) {
    const double h = x[std::size_t(i + 1)] - x[std::size_t(i)];
    gram(i, i) += h / 3;
    gram(i + 1, i + 1) += h / 3;
    gram(i, i + 1) += h / 6;
    gram(i + 1, i) += h / 6;
  }
  const Eigen::MatrixXd map = second_derivative_map(x);
  return map.transpose() * gram * map;
}

} // namespace

DenseFit dense_fit(const std::vector<double>& x, const std::vector<double>& g,
                   const std::vector<double>& sigma) {
  const Eigen::Index n = Eigen::Index(x.size());
  Eigen::VectorXd w(n), data(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    w(i) = 1 / (sigma[std::size_t(i)] * sigma[std::size_t(i)]);
    data(i) = g[std::size_t(i)];
  }
  const Eigen::MatrixXd omega = bending(x);
  const double scale = w.sum() / omega.trace();
  DenseFit best{g, 0};
  double best_risk = 2 * double(n); // interpolation: chi^2 = 0, tr A = n
  for (int k = -120; k <= 40; ++k) {
    const double weight = std::pow(10.0, k / 10.0);
    const Eigen::MatrixXd system = Eigen::MatrixXd(w.asDiagonal()) + weight * scale * omega;
    const Eigen::PartialPivLU<Eigen::MatrixXd> lu(system);
    const Eigen::MatrixXd hat = lu.solve(Eigen::MatrixXd(w.asDiagonal()));
    const Eigen::VectorXd fitted = hat * data;
    const double chi2 = (w.array() * (fitted - data).array().square()).sum();
    const double risk = chi2 + 2 * hat.trace();
    if (risk < best_risk) {
      best_risk = risk;
      best = {std::vector<double>(fitted.data(), fitted.data() + n), weight};
    }
  }
  return best;
}

} // namespace baseline
