// Particles of finite mass: the kinetic energy of each with its own mass,
// checked where the answer is known exactly (a hydrogen atom whose proton
// moves) and against a finite-difference Hamiltonian of all four particles
// of H2 at a table of configurations; with its nuclei held still, the
// moving-nuclei function is the optimised electronic one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "model/covalent_ionic_start.h"
#include "model/distance_function.h"
#include "model/isotopologue.h"
#include "model/moving_nuclei_trial.h"

namespace {

const Molecule units;
const double hartree = units.hartree();
const double bohr = units.bohr();

// psi = exp(-mu r / a0), the exact ground state of an electron and a
// nucleus of mass M, mu = M / (M + 1), of energy -mu/2 hartree.
ParticlePoint<2> hydrogen_atom(double mass, double exponent_mu, const Positions<2>& x) {
  const std::array<Particle, 2> particles{electron, hydrogen_nucleus(mass)};
  const PairGeometry<2> geometry(x);
  const auto r = geometry.variables()[0];
  return particle_point(particles, geometry, -(exponent_mu / bohr) * r, units.hbm, units.e2);
}

const std::vector<Positions<2>> atom_positions = {{0.1, 0.2, 0.3, 0, 0, 0},
                                                  {-1.5, 0.7, 2.2, 0.4, -0.3, 0.9},
                                                  {0.01, 0, 0, 3.0, -2.0, 1.0},
                                                  {4.0, 3.0, -6.0, 0.1, 0.1, 0.1}};

// Any nuclear mass, the proton anywhere: the local energy is -mu/2 hartree
// everywhere (zero variance), and the drifts cancel in the centre of mass.
TEST(HydrogenAtomWithMovingNucleus, HasEnergyMinusHalfTheReducedMass) {
  for (double mass :
       {proton_mass, deuteron_mass, triton_mass, 1.0, std::numeric_limits<double>::infinity()}) {
    const double mu = std::isinf(mass) ? 1.0 : reduced_mass(mass, 1.0);
    for (const auto& x : atom_positions) {
      const auto point = hydrogen_atom(mass, mu, x);
      EXPECT_NEAR(point.local_energy / hartree, -0.5 * mu, 1e-12) << "mass " << mass;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(point.gradient[c] + point.gradient[3 + c], 0.0, 1e-12);
    }
  }
}

// The clamped-nucleus exponent 1 with a proton's mass is not the state:
// its local energy varies, so the mass is what makes the energy constant.
TEST(HydrogenAtomWithMovingNucleus, WithTheInfiniteMassExponentVaries) {
  const double near = hydrogen_atom(proton_mass, 1.0, atom_positions[0]).local_energy;
  const double far = hydrogen_atom(proton_mass, 1.0, atom_positions[3]).local_energy;
  EXPECT_GT(std::abs(near - far) / hartree, 1e-4);
}

using Position = MovingNucleiTrial::Position;

// Electron 1, electron 2, nucleus A, nucleus B [Angstrom].
const std::vector<Position> configurations = {
    // the bond at its length, on z
    {0.1, 0.2, 0.3, -0.2, 0.1, -0.4, 0, 0, -0.37, 0, 0, 0.37},
    // stretched, tilted, off the origin
    {0.9, -0.4, 1.2, -0.6, 0.8, -0.3, 0.3, 0.2, -0.5, -0.4, 0.5, 1.1},
    // an electron 0.06 Angstrom from a nucleus
    {0.05, 0.03, 0.4, -0.5, 0.2, -0.6, 0.02, 0.01, 0.37, 0.01, 0.0, -0.35},
    // the electrons 0.07 Angstrom apart
    {0.2, 0.1, 0.05, 0.25, 0.15, 0.09, -0.05, 0.3, -0.3, 0.1, -0.2, 0.4},
    // beyond the fitted range of distances, one electron far out
    {3.0, -2.5, 4.0, 0.1, -0.1, 0.2, 0, 0, -1.7, 0.2, 0.1, 1.6},
    // the nuclei close
    {0.4, 0.3, -0.2, -0.3, -0.4, 0.5, 0.05, 0, -0.18, -0.04, 0.02, 0.17}};

double coulomb(const Position& x) {
  const double charge[4] = {-1, -1, 1, 1};
  double sum = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      double squared = 0;
      for (int c = 0; c < 3; ++c)
        squared += (x[3 * i + c] - x[3 * j + c]) * (x[3 * i + c] - x[3 * j + c]);
      sum += charge[i] * charge[j] / std::sqrt(squared);
    }
  return units.e2 * sum;
}

struct Masses {
  double a, b;
};

class FiniteDifferenceHamiltonian : public ::testing::TestWithParam<Masses> {};

// H psi / psi by five-point differences (error h^4 f^(5) / 30, some 1e-8 eV
// 0.06 Angstrom from a nucleus at h = 1e-4 Angstrom): the
// gradient from ln psi's values, the Laplacian from the gradient's, each
// particle's over its own mass, against the Jets' analytic local energy.
TEST_P(FiniteDifferenceHamiltonian, GivesTheLocalEnergy) {
  const Masses m = GetParam();
  const MovingNucleiTrial trial(m.a, m.b, harmonic_nuclear_factor(reduced_mass(m.a, m.b)));
  const double mass[4] = {1, 1, m.a, m.b};
  const double h = 1e-4;
  auto difference = [h](auto&& f) {
    return (8 * (f(h) - f(-h)) - (f(2 * h) - f(-2 * h))) / (12 * h);
  };
  for (const Position& x : configurations) {
    const auto point = trial.point(x);
    double kinetic = 0;
    for (int k = 0; k < 12; ++k) {
      auto moved = [&](double step) {
        Position y = x;
        y[k] += step;
        return trial.point(y);
      };
      const double first = difference([&](double step) { return moved(step).log_psi; });
      const double second = difference([&](double step) { return moved(step).gradient[k]; });
      EXPECT_NEAR(point.gradient[k], first, 1e-7 * (1 + std::abs(first))) << "coordinate " << k;
      kinetic += -0.5 * units.hbm / mass[k / 3] * (second + point.gradient[k] * point.gradient[k]);
    }
    EXPECT_NEAR(point.local_energy, kinetic + coulomb(x), 1e-7) << "masses " << m.a << " " << m.b;
  }
}

// Hydrogen's nuclei, HD's unequal ones, and nuclei as light as the electron,
// whose kinetic energy then weighs as much as the electrons'.
INSTANTIATE_TEST_SUITE_P(Masses, FiniteDifferenceHamiltonian,
                         ::testing::Values(Masses{proton_mass, proton_mass},
                                           Masses{proton_mass, deuteron_mass}, Masses{1.0, 3.0}));

// Moving every particle alike, or turning the molecule, changes nothing;
// the drifts, each gradient over its mass, leave the centre of mass still.
TEST(MovingNucleiTrial, DependsOnTheDistancesAlone) {
  const MovingNucleiTrial trial(proton_mass, deuteron_mass,
                                harmonic_nuclear_factor(reduced_mass(proton_mass, deuteron_mass)));
  for (const Position& x : configurations) {
    Position moved = x, turned = x;
    for (int k = 0; k < 12; ++k)
      moved[k] += k % 3 == 0 ? 0.7 : k % 3 == 1 ? -1.3 : 2.1;
    for (int i = 0; i < 4; ++i) { // a quarter turn about z
      turned[3 * i] = -x[3 * i + 1];
      turned[3 * i + 1] = x[3 * i];
    }
    const auto point = trial.point(x);
    for (const auto& other : {trial.point(moved), trial.point(turned)}) {
      EXPECT_NEAR(other.log_psi, point.log_psi, 1e-12);
      EXPECT_NEAR(other.local_energy, point.local_energy, 1e-9);
    }
    for (int c = 0; c < 3; ++c) {
      double total = 0;
      for (int i = 0; i < 4; ++i)
        total += point.gradient[3 * i + c];
      EXPECT_NEAR(total, 0.0, 1e-10);
    }
  }
}

// Nuclei of infinite mass on the z axis: the electrons' gradient and the
// local energy are those of the optimised function at that distance, with
// the fitted parameters; ln psi differs by ln chi(R) alone.
TEST(MovingNucleiTrial, WithNucleiHeldStillIsTheOptimisedFunction) {
  const double infinite = std::numeric_limits<double>::infinity();
  const NuclearFactor nuclear{0.76, 0.07};
  const MovingNucleiTrial trial(infinite, infinite, nuclear);
  const std::vector<Walker> walkers = {{0.1f, 0.2f, 0.3f, -0.2f, 0.1f, -0.4f},
                                       {1.2f, -0.7f, 0.2f, -0.3f, 0.9f, 1.5f},
                                       {0.01f, 0.0f, 0.36f, 0.4f, -0.6f, -1.1f}};
  for (double distance : {0.5, 0.74, 1.3, 2.6}) {
    const Molecule molecule{distance};
    const CovalentIonicTrial clamped(molecule, fitted_start(molecule));
    const double x = distance - nuclear.centre;
    const double log_chi = -x * x / (4 * nuclear.spread * nuclear.spread) - std::log(distance);
    for (const Walker& w : walkers) {
      Position position{};
      for (int k = 0; k < 6; ++k)
        position[k] = w[k];
      position[8] = -molecule.half_distance();
      position[11] = molecule.half_distance();
      const auto point = trial.point(position);
      const TrialPoint expected = clamped.at(w);
      EXPECT_NEAR(point.log_psi, expected.log_psi + log_chi, 1e-11);
      EXPECT_NEAR(point.local_energy, expected.local_energy, 1e-9) << distance;
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(point.gradient[k], expected.gradient[k], 1e-10);
    }
  }
}

// An electron onto a nucleus of finite mass: with the cusp of their reduced
// mass the local energy stays finite (the infinite mass's would grow as
// 1/(M r), 1e4 hartree at 1e-7 Angstrom), for HD's proton and deuteron alike.
TEST(MovingNucleiTrial, HasAFiniteLocalEnergyWhereAnElectronMeetsANucleus) {
  const MovingNucleiTrial trial(proton_mass, deuteron_mass,
                                harmonic_nuclear_factor(reduced_mass(proton_mass, deuteron_mass)));
  for (int nucleus : {2, 3}) {
    std::vector<double> energies;
    for (double r : {1e-5, 1e-7}) {
      Position x = configurations[0];
      for (int c = 0; c < 3; ++c)
        x[c] = x[3 * nucleus + c] + (c == 0 ? r : 0.0);
      energies.push_back(trial.point(x).local_energy);
    }
    // E_L's own slope there, some 300 eV per Angstrom, moves it 0.003 eV.
    EXPECT_NEAR(energies[1], energies[0], 0.01) << "nucleus " << nucleus;
  }
}

// As a member of the walks' family (its batch against the single walker:
// moving_nuclei_batch_test.cpp): d ln psi / dp of the nuclear factor's centre and spread are
// the differences of ln psi between neighbouring members.
TEST(MovingNucleiTrial, EvaluatesABatchAndItsParametersDerivatives) {
  const MovingNucleiTrial trial(proton_mass, deuteron_mass, {0.78, 0.065});
  EXPECT_EQ(trial.particles().size(), 4u);
  WalkerBatch batch(4, configurations.size());
  for (std::size_t i = 0; i < configurations.size(); ++i)
    batch.set_position(i, configurations[i]);
  batch.fill_padding();
  TrialValues values;
  Columns derivatives;
  trial.evaluate(batch, values, &derivatives);
  const std::vector<double> p = trial.parameters();
  const double h = 1e-6;
  for (std::size_t i = 0; i < configurations.size(); ++i) {
    for (std::size_t k = 0; k < 2; ++k) {
      std::vector<double> up = p, down = p;
      up[k] += h;
      down[k] -= h;
      const double difference = (trial.with_parameters(up)->at(configurations[i]).log_psi -
                                 trial.with_parameters(down)->at(configurations[i]).log_psi) /
                                (2 * h);
      EXPECT_NEAR(derivatives[k][i], difference, 1e-5 * (1 + std::abs(difference)));
    }
  }
  EXPECT_THROW(trial.with_parameters(std::vector<double>{0.78, 0.0}), InvalidTrialParameters);
}

// The harmonic nuclear factor: the spread goes as mu^(-1/4), and for H2
// centres near the v = 0 level's mean distance, 1.449 bohr.
TEST(HarmonicNuclearFactor, ScalesWithTheReducedMass) {
  const auto h2 = harmonic_nuclear_factor(proton_mass / 2);
  const auto d2 = harmonic_nuclear_factor(deuteron_mass / 2);
  EXPECT_NEAR(d2.spread / h2.spread, std::pow(deuteron_mass / proton_mass, -0.25), 1e-12);
  EXPECT_NEAR(h2.centre / bohr, 1.449, 0.01);
  EXPECT_LT(d2.centre, h2.centre);
}

TEST(Isotopologues, GiveTheirNucleiAndAtoms) {
  const auto hd = isotopologue("HD");
  ASSERT_TRUE(hd.has_value());
  EXPECT_DOUBLE_EQ(hd->reduced_mass(), proton_mass * deuteron_mass / (proton_mass + deuteron_mass));
  EXPECT_DOUBLE_EQ(hd->atoms_energy_hartree(), -0.5 * proton_mass / (proton_mass + 1) -
                                                   0.5 * deuteron_mass / (deuteron_mass + 1));
  EXPECT_FALSE(isotopologue("h2").has_value());
  EXPECT_EQ(isotopologue_names(), "H2, HD, D2, HT, DT or T2");
}

} // namespace
