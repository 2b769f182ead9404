#include "reference/exact_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "reference/literature_units.h"
#include "reference/units.h"

namespace {

// The curve interpolates g(R) = R (E - E_limit) e^(a R) rather than E: the
// factor R removes the nuclear repulsion's pole (g -> 1 as R -> 0), and
// e^(a R) most of the exponential approach to the two atoms' energy; g
// stays smooth from 0.2 to 11 bohr. A cubic spline through Wolniewicz's
// points is not enough below 0.5 bohr, where the curve climbs 2.8 hartree
// in 0.4 bohr: it lies 3.5 meV off at 0.25 bohr. Polynomials through the
// nearest points converge there: through 10, 12 and 14 of them (a = 1.5)
// they give 33757.861, .881 and .888 meV above the limit at 0.25 bohr, and
// agree to 0.003 meV from 0.35 bohr on; through more than 12 they begin to
// swing between the wide steps beyond 8 bohr. Leaving each point out in
// turn, which doubles the step about it, the 12 points' polynomial errs by
// 0.029 meV at 0.3 bohr, 0.004 at 0.4 and at most 0.009 from 0.5 on; with
// every point in, a degree-11 polynomial errs far less, as the twelfth power
// of the step. Pachucki's 2.5 and 3.5 bohr, between Wolniewicz's points,
// come out 4e-8 hartree off, the two tables' own difference there.
constexpr double exponent = 1.5;          //!< a [1/bohr]
constexpr std::size_t window_points = 12; //!< of each interpolating polynomial

double g_of(double distance, double energy) {
  return distance * (energy - dissociation_limit_hartree) * std::exp(exponent * distance);
}

double energy_of(double distance, double g) {
  return g / distance / std::exp(exponent * distance) + dissociation_limit_hartree;
}

} // namespace

BornOppenheimerCurve::BornOppenheimerCurve(std::span<const ExactPoint> points) {
  if (points.size() < window_points)
    throw std::invalid_argument("BornOppenheimerCurve: fewer than twelve points");
  for (const ExactPoint& p : points) {
    if (!distance_.empty() && !(p.distance > distance_.back()))
      throw std::invalid_argument("BornOppenheimerCurve: distances not strictly increasing");
    distance_.push_back(p.distance);
    g_.push_back(g_of(p.distance, p.energy));
  }
  const double r = table_end(), h = 1e-5 * r;
  tail_ = long_range::Tail(r, points.back().energy - dissociation_limit_hartree,
                           (interpolated(r + h) - interpolated(r - h)) / (2 * h));
}

double BornOppenheimerCurve::interpolated(double distance_bohr) const {
  // The twelve points about the distance, six either side where there
  // are; at the ends the first or the last twelve (the last ones'
  // polynomial also a little beyond, for the tail's slope).
  const std::size_t above = std::size_t(
      std::upper_bound(distance_.begin(), distance_.end(), distance_bohr) - distance_.begin());
  const std::size_t first =
      std::min(above - std::min(above, window_points / 2), distance_.size() - window_points);
  double g = 0;
  for (std::size_t j = first; j < first + window_points; ++j) {
    double weight = 1;
    for (std::size_t k = first; k < first + window_points; ++k)
      if (k != j)
        weight *= (distance_bohr - distance_[k]) / (distance_[j] - distance_[k]);
    g += weight * g_[j];
  }
  return energy_of(distance_bohr, g);
}

std::optional<double> BornOppenheimerCurve::energy_hartree(double distance_bohr) const {
  // False for NaN.
  if (!(distance_bohr >= shortest()))
    return std::nullopt;
  if (distance_bohr > table_end())
    return dissociation_limit_hartree + tail_.energy(distance_bohr);
  return interpolated(distance_bohr);
}

const BornOppenheimerCurve& h2_exact_curve() {
  static const BornOppenheimerCurve curve(wolniewicz_1993_table());
  return curve;
}

DistanceRange exact_range_angstrom() {
  return {h2_exact_curve().shortest() * bohr_angstrom, std::numeric_limits<double>::infinity()};
}

std::optional<double> exact_energy_eV(double distance_angstrom) {
  const DistanceRange range = exact_range_angstrom();
  if (!(distance_angstrom >= range.shortest))
    return std::nullopt;
  // The end in Angstrom may come back a rounding below the table in bohr.
  const double distance_bohr =
      std::max(distance_angstrom / bohr_angstrom, h2_exact_curve().shortest());
  return *h2_exact_curve().energy_hartree(distance_bohr) * hartree_eV;
}

std::optional<double> exact_energy_hartree(double distance_angstrom) {
  return h2_exact_curve().energy_hartree(distance_angstrom / codata_bohr_angstrom);
}
