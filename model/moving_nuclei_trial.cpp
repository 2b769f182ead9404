#include "model/moving_nuclei_trial.h"

#include <algorithm>
#include <cmath>

#include "model/covalent_ionic_fits.h"
#include "model/moving_nuclei_kernel.h"

namespace {

constexpr int pairs = pair_count(MovingNucleiTrial::particle_count);

const TrialParameter names[] = {{"nuclear_centre_A", "R_0", "Å"}, {"nuclear_spread_A", "s", "Å"}};
using Number = Jet<pairs>;

// The pairs' places in PairGeometry<4>'s order.
enum PairIndex { r12 = 0, r1a = 1, r1b = 2, r2a = 3, r2b = 4, nuclei = 5 };

// The Born-Oppenheimer well of H2 in atomic units, from the exact curve's
// spline (reference/exact_curve.h): its minimum, and its second and third
// derivatives there by central differences 0.01 bohr apart.
constexpr double well_minimum_bohr = 1.40108;
constexpr double well_curvature = 0.36983; //!< V'' [hartree/bohr^2]
constexpr double well_third = -1.2686;     //!< V''' [hartree/bohr^3]

// ln psi_el: the same formulas as CovalentIonicTrial::at, in the six
// distances. Each term is taken in the few distances it depends on, as a
// small Jet (the parameters in R alone, a pair's factors in its distance
// and R), and lifted into the six where the terms join: the orbital
// product's four terms by log_sum_exp, the rest as sums and products.
// reduced[a]: the reduced mass of an electron and nucleus a [electron
// masses], 1 for a nucleus held still.
Number electronic(const PairGeometry<MovingNucleiTrial::particle_count>& geometry, double bohr,
                  const double (&reduced)[2]) {
  namespace fits = covalent_ionic_fits;
  using InR = Jet<1>;
  using Pair = Jet<2>; //!< a pair's distance, then R
  // Beyond the fitted range (0.4 to 3 Angstrom) the parameters are held: the
  // ground state's nuclei, 0.74 +- 0.09 Angstrom apart, come near neither end.
  const double distance = geometry.distance[nuclei];
  const InR r = distance < fits::shortest  ? InR::constant(fits::shortest)
                : distance > fits::longest ? InR::constant(fits::longest)
                                           : InR::variable(distance, 0);
  const auto in_r = fits::at(r);
  auto pair = [](const InR& x) { return lifted<2, 1>(x, {1}); };
  const fits::Fitted<Pair> p{pair(in_r.zeta), pair(in_r.core),  pair(in_r.ionic_weight),
                             pair(in_r.beta), pair(in_r.delta), pair(in_r.eta),
                             pair(in_r.pair)};

  // Electron i and nucleus a: the orbital's exponent s = -zeta r^2 / (r + a),
  // the electron-nucleus factor u and the flat
  // p = (r / (a0 + r))^2.
  const PairIndex index[2][2] = {{r1a, r1b}, {r2a, r2b}};
  // u's cusp with eta's, -mu/a0: an electron and a nucleus of finite mass
  // meet as a hydrogen atom's do, with their reduced mass mu, and the
  // infinite mass's -1/a0 would leave E_L a term 1/(M r) at coalescence.
  const Pair cusp[2] = {reduced[0] / bohr - p.eta, reduced[1] / bohr - p.eta};
  Pair s[2][2];
  Jet<1> flat[2][2];
  Number sum = Number::constant(0);
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      const Pair x = Pair::variable(geometry.distance[index[i][a]], 0);
      s[i][a] = -(p.zeta * x * x / (x + p.core));
      add_lifted<pairs, 2>(sum, -(p.eta * x) - cusp[a] * x / (1.0 + p.delta * x),
                           {index[i][a], nuclei});
      const Jet<1> y = Jet<1>::variable(geometry.distance[index[i][a]], 0);
      const Jet<1> t = y / (bohr + y);
      flat[i][a] = t * t;
    }
  const Pair x12 = Pair::variable(geometry.distance[r12], 0);
  add_lifted<pairs, 2>(sum, x12 / (2.0 * bohr * (1.0 + p.beta * x12)), {r12, nuclei});

  // O = chi_1A chi_2B + chi_1B chi_2A + lambda (chi_1A chi_2A + chi_1B chi_2B),
  // each term the exponential of two exponents and ln lambda.
  const InR log_lambda = log(in_r.ionic_weight);
  auto term = [&](int a, int b, bool ionic) {
    Number z = Number::constant(0);
    add_lifted<pairs, 2>(z, s[0][a], {index[0][a], nuclei});
    add_lifted<pairs, 2>(z, s[1][b], {index[1][b], nuclei});
    if (ionic)
      add_lifted<pairs, 1>(z, log_lambda, {nuclei});
    return z;
  };
  const std::array<Number, 4> terms = {term(0, 1, false), term(1, 0, false), term(0, 0, true),
                                       term(1, 1, true)};
  sum += log_sum_exp(terms);
  // k p_1A p_2A at each nucleus, in (r_1A, r_2A, R).
  using Three = Jet<3>;
  const Three k = lifted<3, 1>(in_r.pair, {2});
  for (int a = 0; a < 2; ++a)
    add_lifted<pairs, 3>(sum, k * lifted<3, 1>(flat[0][a], {0}) * lifted<3, 1>(flat[1][a], {1}),
                         {index[0][a], index[1][a], nuclei});
  return sum;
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
      nuclear_(nuclear), molecule_{nuclear.centre, units.hbm, units.e2, {mass_a, mass_b}} {
  if (!(nuclear.centre > 0) || !std::isfinite(nuclear.centre))
    throw InvalidTrialParameters("the nuclear factor's centre R_0 must be above 0");
  if (!(nuclear.spread > 0) || !std::isfinite(nuclear.spread))
    throw InvalidTrialParameters("the nuclear factor's spread s must be above 0");
  for (int a = 0; a < 2; ++a) {
    const double mass = particles_[2 + a].mass;
    reduced_[a] = std::isinf(mass) ? 1.0 : reduced_mass(mass, 1.0);
  }
}

MovingNucleiTrial::Point MovingNucleiTrial::point(const Position& position) const {
  const PairGeometry<particle_count> geometry(position);
  const Number r = Number::variable(geometry.distance[nuclei], nuclei);
  const Number x = r - nuclear_.centre;
  const Number log_chi = -(x * x) / (4.0 * nuclear_.spread * nuclear_.spread) - log(r);
  return particle_point(particles_, geometry,
                        electronic(geometry, molecule_.bohr(), reduced_) + log_chi, molecule_.hbm,
                        molecule_.e2);
}

void MovingNucleiTrial::evaluate(const WalkerBatch& positions, TrialValues& values,
                                 Columns* log_derivatives) const {
  if (positions.particles() != particle_count)
    throw std::invalid_argument("the moving-nuclei trial function takes walkers of two electrons "
                                "and two nuclei");
  const std::size_t n = positions.size();
  values.reshape(particle_count, n);
  MovingNucleiConstants constants{};
  constants.hbm = molecule_.hbm;
  constants.e2 = molecule_.e2;
  constants.bohr = molecule_.bohr();
  constants.reduced[0] = reduced_[0];
  constants.reduced[1] = reduced_[1];
  for (int k = 0; k < particle_count; ++k)
    constants.inverse_mass[k] = 1.0 / particles_[k].mass;
  constants.centre = nuclear_.centre;
  constants.spread = nuclear_.spread;
  MovingNucleiColumns columns;
  columns.rows = values.columns().stride();
  for (std::size_t c = 0; c < 3 * particle_count; ++c) {
    columns.coordinate[c] = positions.coordinate(c / 3, c % 3);
    columns.gradient[c] = values.gradient(c / 3, c % 3);
  }
  columns.log_psi = values.log_psi();
  columns.local_energy = values.local_energy();
  if (log_derivatives) {
    log_derivatives->reshape(std::size(names), n);
    for (std::size_t k = 0; k < std::size(names); ++k)
      columns.log_derivative[k] = (*log_derivatives)[k];
  }
  moving_nuclei_values()(constants, columns);
}

std::span<const TrialParameter> MovingNucleiTrial::parameter_names() const {
  return names;
}

std::vector<double> MovingNucleiTrial::parameters() const {
  return {nuclear_.centre, nuclear_.spread};
}

std::unique_ptr<TrialWaveFunction>
MovingNucleiTrial::with_parameters(std::span<const double> p) const {
  if (p.size() != std::size(names))
    throw InvalidTrialParameters("the moving-nuclei trial function takes 2 parameters");
  return std::make_unique<MovingNucleiTrial>(particles_[2].mass, particles_[3].mass,
                                             NuclearFactor{p[0], p[1]}, molecule_);
}
