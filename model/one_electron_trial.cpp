/*
 * Evaluates a one-electron function about one or two moving nuclei, with its derivatives by the
 * parameters. The constructor settles the number of nuclei, and that number then picks the branch
 * everywhere: two particles and one parameter, or three of each. For each walker evaluate() copies
 * the coordinates out of the batch, builds the pair distances, gets ln psi as a Jet from atom() or
 * ion(), and has particle_point() turn it into a local energy and a gradient.
 */
#include "model/one_electron_trial.h"

#include <cmath>
#include <stdexcept>

#include "model/distance_function.h"

namespace {

// The order is shared with parameters(), with_parameters() and the columns evaluate() writes. The
// atom uses the first entry alone, so the exponent has to stay in front.
const TrialParameter names[] = {{"exponent", "zeta", "1/bohr"},
                                {"nuclear_centre_A", "R_0", "Å"},
                                {"nuclear_spread_A", "s", "Å"}};

// ln psi of the atom, and d ln psi / dzeta [1/bohr, Angstrom].
template <int P> struct LogPsi {
  Jet<pair_count(P)> value;
  double by_exponent;
};

// The exponent comes in per Angstrom to match the distances, but the derivative is by zeta in
// 1/bohr, hence the division: at r = 2 bohr it is -2.
LogPsi<2> atom(const PairGeometry<2>& g, double zeta_per_angstrom, double bohr) {
  const auto r = g.variables()[0];
  return {-zeta_per_angstrom * r, -g.distance[0] / bohr};
}

// The ion: pairs (e,A), (e,B), (A,B).
LogPsi<3> ion(const PairGeometry<3>& g, double zeta_per_angstrom, double bohr,
              const NuclearFactor& nuclear) {
  const auto v = g.variables();
  const std::array<Jet<3>, 2> orbitals = {-zeta_per_angstrom * v[0], -zeta_per_angstrom * v[1]};
  const Jet<3> x = v[2] - nuclear.centre;
  const Jet<3> log_chi = -(x * x) / (4.0 * nuclear.spread * nuclear.spread) - log(v[2]);
  // d ln(e^-z rA + e^-z rB) / dz = -(rA e^-z rA + rB e^-z rB) / (e^-z rA + e^-z rB).
  const double a = std::exp(orbitals[0].value - orbitals[1].value);
  // Both sums are divided by e^-z rB, which leaves only the ratio a, and that stays between e^-zR
  // and e^zR however far out the electron is. With rA = rB, a is 1 and the result is -rA / bohr.
  const double by_exponent = -(g.distance[0] * a + g.distance[1]) / ((a + 1.0) * bohr);
  return {log_sum_exp(orbitals) + log_chi, by_exponent};
}

// Runs in the initialiser of masses_, which is declared before molecule_, so front() and back()
// there never meet an empty list.
const std::vector<double>& checked(const std::vector<double>& masses) {
  if (masses.size() != 1 && masses.size() != 2)
    throw std::invalid_argument("a one-electron trial function takes one or two nuclei");
  return masses;
}

} // namespace

OneElectronTrial::OneElectronTrial(double exponent, std::vector<double> masses,
                                   const NuclearFactor& nuclear, const Molecule& units)
    : exponent_(exponent), masses_(checked(masses)),
      nuclear_(nuclear), molecule_{masses_.size() == 2 ? nuclear.centre : 0.0,
                                   units.hbm,
                                   units.e2,
                                   {masses_.front(), masses_.back()}} {
  // The negated comparison also refuses NaN, which compares false with everything.
  if (!(exponent > 0) || !std::isfinite(exponent))
    throw InvalidTrialParameters("the exponent zeta must be above 0");
  // An atom skips this check, so its default nuclear factor of zeros is accepted.
  if (masses_.size() == 2 && !(nuclear.centre > 0 && nuclear.spread > 0))
    throw InvalidTrialParameters("the nuclear factor's centre and spread must be above 0");
  // An atom's third entry repeats its nucleus only to fill the array; particles() leaves it out.
  particles_ = {electron, hydrogen_nucleus(masses_[0]),
                hydrogen_nucleus(masses_.size() == 2 ? masses_[1] : masses_[0])};
}

std::span<const Particle> OneElectronTrial::particles() const {
  return {particles_.data(), 1 + masses_.size()};
}

void OneElectronTrial::evaluate(const WalkerBatch& positions, TrialValues& values,
                                Columns* log_derivatives) const {
  const std::size_t particles = 1 + masses_.size();
  if (positions.particles() != particles)
    throw std::invalid_argument("this trial function takes walkers of one electron and " +
                                std::to_string(masses_.size()) + " nuclei");
  const std::size_t n = positions.size();
  values.reshape(particles, n);
  if (log_derivatives)
    log_derivatives->reshape(1 + 2 * (masses_.size() - 1), n);
  const double bohr = molecule_.bohr(), zeta = exponent_ / bohr;
  auto put = [&](std::size_t i, const auto& point, double by_exponent, double distance) {
    values.log_psi()[i] = point.log_psi;
    values.local_energy()[i] = point.local_energy;
    for (std::size_t c = 0; c < 3 * particles; ++c)
      values.gradient(c / 3, c % 3)[i] = point.gradient[c];
    if (!log_derivatives)
      return;
    (*log_derivatives)[0][i] = by_exponent;
    // The term -ln R holds no parameter and drops out. With d = s = 0.1 Angstrom both derivatives
    // come to 5 per Angstrom.
    if (masses_.size() == 2) {
      // ln chi = -(R - R_0)^2 / (4 s^2) - ln R.
      const double d = distance - nuclear_.centre, s = nuclear_.spread;
      (*log_derivatives)[1][i] = d / (2.0 * s * s);
      (*log_derivatives)[2][i] = d * d / (2.0 * s * s * s);
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    // The particle count is a template argument of the geometry, so the choice made at run time
    // needs two branches.
    if (masses_.size() == 1) {
      Positions<2> x;
      for (std::size_t c = 0; c < x.size(); ++c)
        x[c] = positions.coordinate(c / 3, c % 3)[i];
      const PairGeometry<2> g(x);
      const LogPsi<2> l = atom(g, zeta, bohr);
      put(i,
          particle_point<2>({particles_[0], particles_[1]}, g, l.value, molecule_.hbm,
                            molecule_.e2),
          l.by_exponent, 0.0);
    } else {
      Positions<3> x;
      for (std::size_t c = 0; c < x.size(); ++c)
        x[c] = positions.coordinate(c / 3, c % 3)[i];
      const PairGeometry<3> g(x);
      const LogPsi<3> l = ion(g, zeta, bohr, nuclear_);
      put(i, particle_point<3>(particles_, g, l.value, molecule_.hbm, molecule_.e2), l.by_exponent,
          g.distance[2]);
    }
  }
  values.columns().fill_padding();
  if (log_derivatives)
    log_derivatives->fill_padding();
}

std::span<const TrialParameter> OneElectronTrial::parameter_names() const {
  return {names, 1 + 2 * (masses_.size() - 1)};
}

std::vector<double> OneElectronTrial::parameters() const {
  if (masses_.size() == 1)
    return {exponent_};
  return {exponent_, nuclear_.centre, nuclear_.spread};
}

std::unique_ptr<TrialWaveFunction>
OneElectronTrial::with_parameters(std::span<const double> p) const {
  if (p.size() != parameter_names().size())
    throw InvalidTrialParameters("this one-electron trial function takes " +
                                 std::to_string(parameter_names().size()) + " parameters");
  // The constructor takes only hbm and e2 from molecule_, so an ion's copy has its molecule at the
  // new R_0.
  return std::make_unique<OneElectronTrial>(
      p[0], masses_, p.size() == 3 ? NuclearFactor{p[1], p[2]} : nuclear_, molecule_);
}
