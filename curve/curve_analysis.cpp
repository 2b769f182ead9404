#include "curve/curve_analysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "curve/fitted_curve.h"
#include "curve/molecular_constants.h"
#include "curve/radial_equation.h"

namespace {

constexpr double grid_step = 0.005;       //!< [bohr]: levels within 0.001 cm^-1 (Morse test)
constexpr double box_beyond = 25.0;       //!< outer end past the last point [bohr]
constexpr double wall_height = 1.0;       //!< inner end where V - E_limit reaches this [hartree]
constexpr double innermost = 0.1;         //!< never closer [bohr]
constexpr double wall_step = 0.01;        //!< search step for the inner end [bohr]
constexpr double level_tolerance = 1e-10; //!< [hartree]
constexpr int golden_steps = 100;
// H2 holds 15; a curve that holds many more is not a bond curve of two
// hydrogen atoms but points far out of line, and finding them all would
// take minutes.
constexpr int most_levels = 100;

// The minimum between a and b, where the curve falls then rises.
double minimum_between(const PotentialCurve& curve, double a, double b) {
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  for (int i = 0; i < golden_steps; ++i) {
    if (curve.energy(c) < curve.energy(d))
      b = d;
    else
      a = c;
    c = b - ratio * (b - a);
    d = a + ratio * (b - a);
  }
  return (a + b) / 2;
}

// Where the curve crosses an energy between a (below it) and b (above).
double crossing(const PotentialCurve& curve, double a, double b, double energy) {
  for (int i = 0; i < golden_steps; ++i) {
    const double m = (a + b) / 2;
    (curve.energy(m) < energy ? a : b) = m;
  }
  return (a + b) / 2;
}

// The inner end of the grid: inwards from the first point until the wall
// is high enough, or where a continued spline would turn down.
double inner_end(const PotentialCurve& curve) {
  double r = curve.first();
  double previous = curve.energy(r);
  while (r - wall_step > innermost) {
    const double next = curve.energy(r - wall_step);
    if (next < previous)
      break;
    r -= wall_step;
    previous = next;
    if (previous - dissociation_energy_hartree >= wall_height)
      break;
  }
  return r;
}

} // namespace

bool spans_minimum(std::span<const CurveSample> samples) {
  if (samples.size() < 4)
    return false;
  const auto lowest = std::min_element(
      samples.begin(), samples.end(),
      [](const CurveSample& a, const CurveSample& b) { return a.energy < b.energy; });
  return lowest != samples.begin() && lowest + 1 != samples.end();
}

std::optional<CurveConstants> analyse_samples(std::span<const CurveSample> samples,
                                              double reduced_mass) {
  if (!spans_minimum(samples))
    return std::nullopt;
  try {
    return analyse_curve(FittedCurve(samples), reduced_mass);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<CurveConstants> analyse_curve(const PotentialCurve& curve, double reduced_mass) {
  // The lowest of a fine sampling brackets the minimum; its other local
  // minima, with the highest point between each and the lowest, are the
  // curve's other minima.
  const int samples = 2000;
  const double span = curve.last() - curve.first(), step = span / samples;
  std::vector<double> sampled(samples + 1);
  for (int i = 0; i <= samples; ++i)
    sampled[std::size_t(i)] = curve.energy(curve.first() + span * i / samples);
  const std::size_t best =
      std::size_t(std::min_element(sampled.begin(), sampled.end()) - sampled.begin());
  if (best == 0 || best == std::size_t(samples))
    return std::nullopt;
  CurveConstants c;
  const double best_r = curve.first() + step * double(best);
  c.r_e = minimum_between(curve, best_r - step, best_r + step);
  for (std::size_t i = 1; i < std::size_t(samples); ++i) {
    if (i == best || !(sampled[i] < sampled[i - 1] && sampled[i] <= sampled[i + 1]))
      continue;
    const auto from = sampled.begin() + std::ptrdiff_t(std::min(i, best));
    const auto to = sampled.begin() + std::ptrdiff_t(std::max(i, best)) + 1;
    c.other_minima.push_back(
        {curve.first() + step * double(i), sampled[i], *std::max_element(from, to)});
  }
  c.e_min = curve.energy(c.r_e);
  c.d_e = (dissociation_energy_hartree - c.e_min) * wavenumber_per_hartree;

  const RadialGrid grid{inner_end(curve), curve.last() + box_beyond, grid_step};
  const RadialEquation radial([&](double r) { return curve.energy(r); }, reduced_mass, grid);
  if (radial.levels_below(dissociation_energy_hartree) > most_levels)
    return std::nullopt;
  const std::vector<double> energies = radial.levels(dissociation_energy_hartree, level_tolerance);
  if (energies.empty())
    return std::nullopt;
  for (double e : energies) {
    // The outer turning point of a level near the limit may lie far out.
    double outer = c.r_e;
    while (outer < grid.outer && curve.energy(outer) < e)
      outer += 0.5;
    c.levels.push_back({e, crossing(curve, c.r_e, grid.inner, e),
                        crossing(curve, c.r_e, std::min(outer, grid.outer), e)});
  }
  const double g0 = energies.front();
  c.zpe = (g0 - c.e_min) * wavenumber_per_hartree;
  c.d_0 = c.d_e - c.zpe;
  for (std::size_t v = 1; v < energies.size(); ++v)
    c.g.push_back((energies[v] - g0) * wavenumber_per_hartree);
  if (c.g.size() >= 2) {
    c.omega_e_x_e = (c.g[0] - (c.g[1] - c.g[0])) / 2;
    c.omega_e = c.g[0] + 2 * c.omega_e_x_e;
  } else {
    c.omega_e = c.omega_e_x_e = std::nan("");
  }
  return c;
}
