// The covalent-ionic trial function over a batch against the single-walker
// evaluation of covalent_ionic_reference.h, on a table of walkers: drawn
// from psi^2 and hard ones (an electron on a proton, the electrons
// together, far out), to 1e-13 relative; and the same bits for a walker
// whatever batch it is in and on every vector path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "covalent_ionic_reference.h"
#include "model/covalent_ionic_start.h"
#include "simd/vector_path.h"
#include "support/batch_bits.h"
#include "support/metropolis.h"

namespace {

using reference::Position;

struct Configuration {
  std::string name;
  Position position;
};

// h = half the proton distance: the protons at z = -h and +h.
std::vector<Configuration> hard(double h) {
  return {{"electron_on_a_proton", {1e-9, -2e-9, h + 1e-9, 0.2, -0.3, -h + 0.4}},
          {"electron_near_a_proton", {1e-4, 0.0, -h, -0.3, 0.2, h}},
          {"electrons_together", {0.3, 0.2, 0.1, 0.3 + 1e-9, 0.2, 0.1 - 1e-9}},
          {"electrons_at_the_midpoint", {0.0, 0.0, 0.0, 0.0, 1e-7, 0.0}},
          {"one_far_out", {40.0, -25.0, 60.0, 0.1, 0.0, h}},
          {"both_far_out", {300.0, 0.0, 10.0, -250.0, 40.0, 0.0}},
          {"both_far_on_one_side", {0.0, 0.0, 400.0, 0.0, 0.5, 399.0}}};
}

std::vector<Configuration> table(const TrialWaveFunction& trial) {
  std::vector<Configuration> c = hard(trial.molecule().half_distance());
  const std::vector<Walker> drawn = testing_support::metropolis_sample(trial, 60, 11);
  for (std::size_t i = 0; i < drawn.size(); ++i)
    c.push_back({"from_psi_squared_" + std::to_string(i),
                 {drawn[i][0], drawn[i][1], drawn[i][2], drawn[i][3], drawn[i][4], drawn[i][5]}});
  return c;
}

WalkerBatch batch(const std::vector<Configuration>& c) {
  WalkerBatch b(2, c.size());
  for (std::size_t i = 0; i < c.size(); ++i)
    b.set_position(i, c[i].position);
  b.fill_padding();
  return b;
}

struct Member {
  double distance;
  CovalentIonicParameters parameters;
};

const Member members[] = {{0.74, {1.8, 0.3, 0.5, 0.7, 3.0, 0.2, -0.8}},
                          {0.74, fitted_start(Molecule{0.74})},
                          {1.4, fitted_start(Molecule{1.4})},
                          {3.0, fitted_start(Molecule{3.0})}};

TEST(TrialBatch, MatchesTheSingleWalkerEvaluationTo1e13) {
  constexpr double tolerance = 1e-13;
  for (const Member& member : members) {
    const Molecule molecule{member.distance};
    const CovalentIonicTrial trial(molecule, member.parameters);
    const std::vector<Configuration> c = table(trial);
    TrialValues values;
    trial.evaluate(batch(c), values, nullptr);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const reference::Point p =
          reference::covalent_ionic(molecule, member.parameters, c[i].position);
      const std::string where = c[i].name + " at " + std::to_string(member.distance) + " A";
      EXPECT_NEAR(values.log_psi()[i], p.log_psi, tolerance * std::max(1.0, std::fabs(p.log_psi)))
          << where;
      // The local energy's rounding is that of its largest terms.
      EXPECT_NEAR(values.local_energy()[i], p.local_energy, tolerance * p.energy_scale) << where;
      double norm = 0;
      for (double g : p.gradient)
        norm += g * g;
      norm = std::sqrt(norm);
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(values.gradient(k / 3, k % 3)[i], p.gradient[k], tolerance * norm)
            << where << ", coordinate " << k;
    }
  }
}

// Lanes are independent: a walker alone gives the bits it gives among others.
TEST(TrialBatch, AWalkerGivesTheSameBitsAloneAsInABatch) {
  const CovalentIonicTrial trial(Molecule{0.74}, fitted_start(Molecule{0.74}));
  testing_support::expect_each_walker_alone_as_among_others(trial, table(trial), batch);
}

TEST(TrialBatch, EveryVectorPathGivesTheSameBits) {
  const CovalentIonicTrial trial(Molecule{1.4}, fitted_start(Molecule{1.4}));
  const WalkerBatch positions = batch(table(trial));
  testing_support::expect_every_vector_path_alike(trial, positions);
}

} // namespace
