// The exact non-relativistic Born-Oppenheimer energy of H2 as a function of
// the proton distance: through L. Wolniewicz's table (reference/
// exact_tables.h), 0.2 to 11 bohr, and beyond its last point the long-range
// form of two hydrogen atoms (reference/long_range.h), joined to it in value
// and slope. Between the points it errs by under 0.02 meV (see
// exact_curve.cpp); below the table's first point it gives nothing.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "reference/exact_tables.h"
#include "reference/long_range.h"

// Two hydrogen atoms at rest, each -1/2 hartree: the limit of the curve.
inline constexpr double dissociation_limit_hartree = -1.0;

// The curve through any such points (at least twelve, distance strictly
// increasing; std::invalid_argument otherwise), so a test can leave some out.
class BornOppenheimerCurve {
public:
  explicit BornOppenheimerCurve(std::span<const ExactPoint> points);

  // Empty below shortest() and for NaN.
  std::optional<double> energy_hartree(double distance_bohr) const;

  double shortest() const { return distance_.front(); } //!< [bohr]
  double table_end() const { return distance_.back(); } //!< where the tail takes over [bohr]

private:
  double interpolated(double distance_bohr) const; //!< [hartree], within the points

  std::vector<double> distance_, g_; //!< the points, g as exact_curve.cpp defines it
  long_range::Tail tail_;
};

// The curve through Wolniewicz's table, built once.
const BornOppenheimerCurve& h2_exact_curve();

struct DistanceRange {
  double shortest; //!< [Angstrom]
  double longest;  //!< [Angstrom]; infinite, the tail going on to two atoms at rest
};

// The curve's range in the program's units (reference/units.h).
DistanceRange exact_range_angstrom();

// The exact energy in the program's units [eV] at a distance [Angstrom];
// empty below exact_range_angstrom().shortest and for NaN.
std::optional<double> exact_energy_eV(double distance_angstrom);

// The exact energy [hartree] at a distance in Angstrom as the literature
// gives it (CODATA's, reference/literature_units.h); empty below the table
// and for NaN.
std::optional<double> exact_energy_hartree(double distance_angstrom);
