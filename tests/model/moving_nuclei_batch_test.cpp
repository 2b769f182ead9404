// The moving-nuclei trial function over a batch (moving_nuclei_kernel.h)
// against the single walker's Jets (MovingNucleiTrial::point), on a table
// of walkers: drawn from psi^2 and hard ones (an electron on a nucleus, the
// electrons together, far out, the nuclei beyond the fitted range), to
// 1e-12 relative; and the same bits for a walker whatever batch it is in
// and on every vector path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/moving_nuclei_trial.h"
#include "simd/vector_path.h"
#include "support/batch_bits.h"

namespace {

using Position = MovingNucleiTrial::Position;

struct Configuration {
  std::string name;
  Position position;
};

// Electron 1, electron 2, nucleus A, nucleus B [Angstrom].
const std::vector<Configuration> hard = {
    {"electron_on_a_nucleus", {1e-9, -2e-9, 0.37 + 1e-9, 0.2, -0.3, 0.1, 0, 0, 0.37, 0, 0, -0.37}},
    {"electron_near_a_nucleus", {0.3, 1e-4, -0.2, 0.2, 0.1, 0.3, 0.3, 0, -0.2, -0.1, 0.1, 0.5}},
    {"electrons_together",
     {0.3, 0.2, 0.1, 0.3 + 1e-9, 0.2, 0.1 - 1e-9, 0.1, 0, -0.35, -0.05, 0.02, 0.4}},
    {"one_far_out", {40.0, -25.0, 60.0, 0.1, 0.0, 0.3, 0, 0, -0.4, 0, 0.1, 0.35}},
    {"both_far_on_one_side", {0.0, 0.0, 400.0, 0.0, 0.5, 399.0, 0, 0, -0.38, 0, 0, 0.38}},
    {"nuclei_closer_than_fitted",
     {0.4, 0.3, -0.2, -0.3, -0.4, 0.5, 0.05, 0, -0.15, -0.04, 0.02, 0.13}},
    {"nuclei_further_than_fitted", {3.0, -2.5, 4.0, 0.1, -0.1, 0.2, 0, 0, -1.7, 0.2, 0.1, 1.6}},
    {"far_from_the_origin",
     {50.1, -30.2, 20.3, 49.8, -29.9, 19.6, 50.0, -30.0, 19.63, 50.0, -30.0, 20.37}}};

// A plain Metropolis walk of all four particles on psi^2, every tenth
// position kept after a burn-in.
std::vector<Configuration> drawn(const MovingNucleiTrial& trial, int count, unsigned seed) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> gaussian;
  std::uniform_real_distribution<double> uniform;
  Position x = hard[2].position;
  double log_psi = trial.point(x).log_psi;
  std::vector<Configuration> sample;
  for (int move = 0; int(sample.size()) < count; ++move) {
    Position y = x;
    for (std::size_t c = 0; c < y.size(); ++c)
      y[c] += (c < 6 ? 0.3 : 0.03) * gaussian(engine);
    const double proposed = trial.point(y).log_psi;
    if (uniform(engine) < std::exp(2 * (proposed - log_psi))) {
      x = y;
      log_psi = proposed;
    }
    if (move >= 2000 && move % 10 == 0)
      sample.push_back({"from_psi_squared_" + std::to_string(sample.size()), x});
  }
  return sample;
}

std::vector<Configuration> table(const MovingNucleiTrial& trial) {
  std::vector<Configuration> c = hard;
  const std::vector<Configuration> d = drawn(trial, 60, 5);
  c.insert(c.end(), d.begin(), d.end());
  return c;
}

WalkerBatch batch(const std::vector<Configuration>& c) {
  WalkerBatch b(4, c.size());
  for (std::size_t i = 0; i < c.size(); ++i)
    b.set_position(i, c[i].position);
  b.fill_padding();
  return b;
}

struct Nuclei {
  const char* name;
  double mass_a, mass_b;
};

const Nuclei nuclei[] = {
    {"H2", proton_mass, proton_mass}, {"HD", proton_mass, deuteron_mass}, {"light", 20.0, 7.0}};

// The local energy's rounding is that of its largest terms: the kinetic
// energy's parts and the Coulomb energies, each some |E_L| + |V| at most.
TEST(MovingNucleiBatch, MatchesTheSingleWalkersJetsTo1e12) {
  constexpr double tolerance = 1e-12;
  for (const Nuclei& n : nuclei) {
    const MovingNucleiTrial trial(n.mass_a, n.mass_b,
                                  harmonic_nuclear_factor(reduced_mass(n.mass_a, n.mass_b)));
    const std::vector<Configuration> c = table(trial);
    TrialValues values;
    trial.evaluate(batch(c), values, nullptr);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const auto p = trial.point(c[i].position);
      const std::string where = c[i].name + " of " + n.name;
      EXPECT_NEAR(values.log_psi()[i], p.log_psi, tolerance * std::max(1.0, std::fabs(p.log_psi)))
          << where;
      double potential = 0;
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
          double squared = 0;
          for (int k = 0; k < 3; ++k) {
            const double d = c[i].position[3 * a + k] - c[i].position[3 * b + k];
            squared += d * d;
          }
          potential += trial.molecule().e2 / std::sqrt(squared);
        }
      const double scale = std::fabs(p.local_energy) + potential;
      EXPECT_NEAR(values.local_energy()[i], p.local_energy, tolerance * scale) << where;
      double norm = 0;
      for (double g : p.gradient)
        norm += g * g;
      norm = std::sqrt(norm);
      for (std::size_t k = 0; k < 12; ++k)
        EXPECT_NEAR(values.gradient(k / 3, k % 3)[i], p.gradient[k], tolerance * norm)
            << where << ", coordinate " << k;
    }
  }
}

// Lanes are independent: a walker alone gives the bits it gives among others.
TEST(MovingNucleiBatch, AWalkerGivesTheSameBitsAloneAsInABatch) {
  const MovingNucleiTrial trial(proton_mass, proton_mass, harmonic_nuclear_factor(proton_mass / 2));
  testing_support::expect_each_walker_alone_as_among_others(trial, table(trial), batch);
}

TEST(MovingNucleiBatch, EveryVectorPathGivesTheSameBits) {
  const MovingNucleiTrial trial(proton_mass, deuteron_mass,
                                harmonic_nuclear_factor(reduced_mass(proton_mass, deuteron_mass)));
  const WalkerBatch positions = batch(table(trial));
  testing_support::expect_every_vector_path_alike(trial, positions);
}

} // namespace
