#include "curve/fitted_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "curve/molecular_constants.h"
#include "curve/penalized_spline.h"
#include "reference/long_range.h"

namespace {

double g_of(double r, double energy) {
  return r * (energy - dissociation_energy_hartree) * std::exp(spline_exponent * r);
}

double energy_of(double r, double g) {
  return g / r / std::exp(spline_exponent * r) + dissociation_energy_hartree;
}

// The knots: the points, but none nearer the last kept than most_knot_step
// (the last point always one), and none whose error dwarfs the others'.
// Points closer than that are averaged by the fit rather than each
// interpolated: a spline through each of many close points, noise and all,
// wiggles on their scale, and its minimum and curvature, R_e and the
// levels, wiggle with it, so that more points made worse constants. The
// exact curve between knots 0.1 bohr apart lies within 0.01 cm^-1 of D_e
// (the fit's own error, measured on it). A point whose error is many times
// the others' weighs little in a fit but would be passed through as a knot,
// whatever its error: one of 1 eV among points of 2 meV made D_e's error
// 1,800 cm^-1 instead of 20.
constexpr double most_knot_step = 0.1; //!< [bohr]

std::vector<double> knots_of(const std::vector<double>& x, std::span<const CurveSample> samples) {
  std::vector<double> knots{x.front()};
  for (std::size_t i = 1; i + 1 < x.size(); ++i)
    if (x[i] - knots.back() >= most_knot_step &&
        !(error_over_neighbours(samples, i) > dwarfing_ratio))
      knots.push_back(x[i]);
  if (knots.size() > 1 && x.back() - knots.back() < most_knot_step)
    knots.pop_back();
  knots.push_back(x.back());
  // A spline needs four knots: the points themselves when they are few.
  return knots.size() >= 4 ? knots : x;
}

// The penalty's weight by the unbiased risk estimate chi^2 + 2 tr(A), A
// the matrix taking the points to the fitted values, over a fixed ladder
// of weights (so that the choice is the same bytes every time): decades
// from 1e-12 to 1e4 of the points' scale over the bending's, then tenths
// of a decade about the best of them. No penalty stands unless a weight
// does better.
struct Smoothed {
  std::vector<double> knots, values; //!< the spline's at its knots
  double weight;
};

constexpr int coarsest = -12, finest = 4; //!< decades of the ladder
constexpr int tenths = 10;

Smoothed smoothed(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& sigma, std::span<const CurveSample> samples) {
  std::vector<double> w;
  for (double s : sigma)
    w.push_back(1 / (s * s));
  const std::vector<double> knots = knots_of(x, samples);
  const PenalizedSpline spline(knots, x, w);
  const double scale = spline.points_scale() / spline.bending_scale();
  PenalizedSpline::Fit unpenalised = spline.fit(y, 0);
  double best_risk = unpenalised.chi_squared + 2 * unpenalised.trace;
  Smoothed best{knots, std::move(unpenalised.at_knots), 0};
  auto try_weight = [&](int tenth) {
    const double weight = std::pow(10.0, double(tenth) / tenths);
    PenalizedSpline::Fit fit = spline.fit(y, weight * scale);
    const double risk = fit.chi_squared + 2 * fit.trace;
    if (risk < best_risk) {
      best_risk = risk;
      best.values = std::move(fit.at_knots);
      best.weight = weight;
    }
  };
  for (int decade = coarsest; decade <= finest; ++decade)
    try_weight(decade * tenths);
  if (best.weight > 0) {
    const int centre = int(std::lround(std::log10(best.weight) * tenths));
    for (int tenth = centre - tenths + 1; tenth < centre + tenths; ++tenth)
      if (tenth != centre && tenth >= coarsest * tenths && tenth <= finest * tenths)
        try_weight(tenth);
  }
  return best;
}

CubicSpline spline_of(std::span<const CurveSample> samples, double& smoothing) {
  if (samples.size() < 4)
    throw std::invalid_argument("FittedCurve: fewer than four points");
  std::vector<double> x, g, sigma;
  for (const CurveSample& s : samples) {
    if (!weighable(s))
      throw std::invalid_argument("FittedCurve: a point beyond what the fit can weigh");
    x.push_back(s.distance);
    g.push_back(g_of(s.distance, s.energy));
    sigma.push_back(std::fabs(g_of(s.distance, s.energy + s.error) - g.back()));
  }
  for (std::size_t i = 1; i < x.size(); ++i)
    if (!(x[i] > x[i - 1]))
      throw std::invalid_argument("FittedCurve: distances not strictly increasing");
  Smoothed s = smoothed(x, g, sigma, samples);
  smoothing = s.weight;
  // The not-a-knot spline through its own values at its knots is itself.
  return CubicSpline(std::move(s.knots), std::move(s.values), SplineEnds::not_a_knot);
}

} // namespace

double error_over_neighbours(std::span<const CurveSample> samples, std::size_t i) {
  std::vector<double> errors;
  for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j < samples.size(); ++j)
    if (j != i)
      errors.push_back(samples[j].error);
  if (errors.empty())
    return 1;
  std::sort(errors.begin(), errors.end());
  const std::size_t half = errors.size() / 2;
  const double median = errors.size() % 2 ? errors[half] : (errors[half - 1] + errors[half]) / 2;
  return samples[i].error / median;
}

bool weighable(const CurveSample& s) {
  if (!(s.distance > 0) || !std::isfinite(s.energy) || !(s.error > 0))
    return false;
  const double g = g_of(s.distance, s.energy);
  const double sigma = std::fabs(g_of(s.distance, s.energy + s.error) - g);
  const double weight = 1 / (sigma * sigma);
  return std::isfinite(g) && std::isfinite(weight) && std::isnormal(weight);
}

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
