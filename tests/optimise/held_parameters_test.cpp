// A trial function with a parameter held: the same psi, and an optimiser
// sees and moves the others alone.
#include "optimise/held_parameters.h"

#include <gtest/gtest.h>

#include "model/covalent_ionic_start.h"

namespace {

TEST(HeldParameters, ShowsAndMovesTheFreeOnesAlone) {
  const Molecule molecule{4.0};
  const CovalentIonicTrial trial(molecule, fitted_start(molecule));
  const std::vector<double> all = trial.parameters();
  const HeldParameters held(trial, {2});
  std::vector<double> free = held.parameters();
  ASSERT_EQ(free.size(), all.size() - 1);
  EXPECT_EQ(free[2], all[3]);
  EXPECT_EQ(held.parameter_names()[2].symbol, "beta");
  const Walker w{0.1f, 0.2f, 1.9f, -0.3f, 0.1f, -2.2f};
  EXPECT_EQ(held.at(w).local_energy, trial.at(w).local_energy);
  const std::vector<double> d = trial.log_derivatives(w), free_d = held.log_derivatives(w);
  ASSERT_EQ(free_d.size(), free.size());
  EXPECT_EQ(free_d[1], d[1]);
  EXPECT_EQ(free_d[2], d[3]);
  // A copy with every free one moved keeps the held one where it was.
  for (double& p : free)
    p *= 1.01;
  const std::unique_ptr<TrialWaveFunction> moved = held.with_parameters(free);
  EXPECT_EQ(moved->parameters(), free);
  const std::vector<double> back = held.all_parameters(free);
  EXPECT_EQ(back[2], all[2]);
  EXPECT_EQ(back[0], free[0]);
  EXPECT_EQ(moved->at(w).local_energy, trial.with_parameters(back)->at(w).local_energy);
  EXPECT_THROW(held.with_parameters(all), InvalidTrialParameters);
  EXPECT_THROW(HeldParameters(trial, {7}), std::invalid_argument);
}

} // namespace
