#include "curve/fitted_curve.h"

#include <Eigen/Dense>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "curve/molecular_constants.h"
#include "reference/long_range.h"

namespace {

double g_of(double r, double energy) {
  return r * (energy - dissociation_energy_hartree) * std::exp(spline_exponent * r);
}

double energy_of(double r, double g) {
  return g / r / std::exp(spline_exponent * r) + dissociation_energy_hartree;
}

// The not-a-knot spline is linear in its knots' values: column j of this
// matrix holds the second derivatives of the spline through unit value j.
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

// The integral of S''^2 as a quadratic form in the knots' values: S'' is
// linear on each piece, so the piece [x_i, x_(i+1)] gives
// h/3 (M_i^2 + M_i M_(i+1) + M_(i+1)^2).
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

struct Smoothed {
  std::vector<double> values;
  double weight;
};

// The penalty's weight by the unbiased risk estimate chi^2 + 2 tr(A), A
// the matrix taking the points to the fitted values, over a fixed ladder
// of weights (so that the choice is the same bytes every time).
Smoothed smoothed(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& sigma) {
  const Eigen::Index n = Eigen::Index(x.size());
  Eigen::VectorXd w(n), data(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    w(i) = 1 / (sigma[std::size_t(i)] * sigma[std::size_t(i)]);
    data(i) = y[std::size_t(i)];
  }
  const Eigen::MatrixXd omega = bending(x);
  const double scale = w.sum() / omega.trace();
  Smoothed best{y, 0};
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

CubicSpline spline_of(std::span<const CurveSample> samples, double& smoothing) {
  if (samples.size() < 4)
    throw std::invalid_argument("FittedCurve: fewer than four points");
  std::vector<double> x, g, sigma;
  for (const CurveSample& s : samples) {
    if (!(s.error > 0) || !std::isfinite(s.energy) || !(s.distance > 0))
      throw std::invalid_argument("FittedCurve: a point without a positive error");
    x.push_back(s.distance);
    g.push_back(g_of(s.distance, s.energy));
    sigma.push_back(std::fabs(g_of(s.distance, s.energy + s.error) - g.back()));
  }
  for (std::size_t i = 1; i < x.size(); ++i)
    if (!(x[i] > x[i - 1]))
      throw std::invalid_argument("FittedCurve: distances not strictly increasing");
  Smoothed s = smoothed(x, g, sigma);
  smoothing = s.weight;
  return CubicSpline(std::move(x), std::move(s.values), SplineEnds::not_a_knot);
}

} // namespace

FittedCurve::FittedCurve(std::span<const CurveSample> samples)
    : spline_(spline_of(samples, smoothing_)) {
  const double r = last(), h = 1e-5 * r;
  tail_ = long_range::Tail(r, inner(r) - dissociation_energy_hartree,
                           (inner(r + h) - inner(r - h)) / (2 * h));
}

double FittedCurve::inner(double distance) const {
  return energy_of(distance, spline_(distance));
}

double FittedCurve::energy(double distance) const {
  if (distance <= last())
    return inner(distance);
  return dissociation_energy_hartree + tail_.energy(distance);
}
