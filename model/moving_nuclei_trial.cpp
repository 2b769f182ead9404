#include "model/moving_nuclei_trial.h"

#include <algorithm>
#include <cmath>

#include "model/covalent_ionic_fits.h"

namespace {

constexpr int pairs = pair_count(MovingNucleiTrial::particle_count);
using Number = Jet<pairs>;

// The pairs' places in PairGeometry<4>'s order.
enum Pair { r12 = 0, r1a = 1, r1b = 2, r2a = 3, r2b = 4, nuclei = 5 };

// The Born-Oppenheimer well of H2 in atomic units, from the exact curve's
// spline (reference/exact_curve.h): its minimum, and its second and third
// derivatives there by central differences 0.01 bohr apart.
constexpr double well_minimum_bohr = 1.40108;
constexpr double well_curvature = 0.36983; //!< V'' [hartree/bohr^2]
constexpr double well_third = -1.2686;     //!< V''' [hartree/bohr^3]

// ln psi_el: the same formulas as CovalentIonicTrial::at, in the six distances.
Number electronic(const std::array<Number, pairs>& d, double bohr) {
  namespace fits = covalent_ionic_fits;
  // Beyond the fitted range the parameters are held, as fitted_start holds them.
  const Number& distance = d[nuclei];
  const Number r = distance.value < fits::shortest  ? Number::constant(fits::shortest)
                   : distance.value > fits::longest ? Number::constant(fits::longest)
                                                    : distance;
  const auto p = fits::at(r);

  // Orbitals chi = exp(s), s = -zeta r^2 / (r + a), each electron's pair
  // scaled by its larger, as there.
  const Number* electron_nucleus[2][2] = {{&d[r1a], &d[r1b]}, {&d[r2a], &d[r2b]}};
  Number scaled[2][2], shift[2];
  for (int i = 0; i < 2; ++i) {
    Number s[2];
    for (int a = 0; a < 2; ++a) {
      const Number& x = *electron_nucleus[i][a];
      s[a] = -(p.zeta * x * x / (x + p.core));
    }
    shift[i] = s[0].value >= s[1].value ? s[0] : s[1];
    for (int a = 0; a < 2; ++a)
      scaled[i][a] = exp(s[a] - shift[i]);
  }
  const auto& c = scaled;
  const Number orbitals = c[0][0] * (c[1][1] + p.ionic_weight * c[1][0]) +
                          c[0][1] * (c[1][0] + p.ionic_weight * c[1][1]);

  Number sum = log(orbitals) + shift[0] + shift[1];
  const Number cusp = 1.0 / bohr - p.eta;
  for (const auto& electron : electron_nucleus)
    for (const Number* x : electron)
      sum = sum + -(p.eta * *x) - cusp * *x / (1.0 + p.delta * *x);
  sum = sum + d[r12] / (2.0 * bohr * (1.0 + p.beta * d[r12]));

  Number flat[2][2];
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      const Number t = *electron_nucleus[i][a] / (bohr + *electron_nucleus[i][a]);
      flat[i][a] = t * t;
    }
  return sum + p.pair * (flat[0][0] * flat[1][0] + flat[0][1] * flat[1][1]);
}

} // namespace

NuclearFactor harmonic_nuclear_factor(double reduced_mass, const Molecule& units) {
  // u(R) = exp(-mu omega x^2 / 2): the spread s^2 = <x^2> = 1/(2 mu omega),
  // omega^2 = V''/mu; V''' x^3/6 moves <x> by -V''' s^2 / (2 V'').
  const double omega = std::sqrt(well_curvature / reduced_mass);
  const double spread_squared = 1.0 / (2.0 * reduced_mass * omega);
  const double shift = -well_third * spread_squared / (2.0 * well_curvature);
  const double bohr = units.bohr();
  return {(well_minimum_bohr + shift) * bohr, std::sqrt(spread_squared) * bohr};
}

MovingNucleiTrial::MovingNucleiTrial(double mass_a, double mass_b, const NuclearFactor& nuclear,
                                     const Molecule& units)
    : particles_{electron, electron, hydrogen_nucleus(mass_a), hydrogen_nucleus(mass_b)},
      nuclear_(nuclear), units_(units) {}

MovingNucleiTrial::Point MovingNucleiTrial::at(const Position& position) const {
  const PairGeometry<particle_count> geometry(position);
  const auto d = geometry.variables();
  const Number& r = d[nuclei];
  const Number x = r - nuclear_.centre;
  const Number log_chi = -(x * x) / (4.0 * nuclear_.spread * nuclear_.spread) - log(r);
  return particle_point(particles_, geometry, electronic(d, units_.bohr()) + log_chi, units_.hbm,
                        units_.e2);
}
