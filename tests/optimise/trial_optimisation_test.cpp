// The optimisation before the walks, through the walks' own VMC: from
// h2qmc's own values in the covalent-ionic family it lowers the variance
// of the local energy that a VMC walk then measures, on the same bytes
// each time.
#include "optimise/trial_optimisation.h"

#include <gtest/gtest.h>

#include "model/covalent_ionic_start.h"
#include "tasks/walk_defaults.h"
#include "walk/vmc.h"

namespace {

OptimisationSettings settings(int rounds) {
  OptimisationSettings s;
  s.rounds = rounds;
  s.time_step = walk_defaults::vmc_time_step;
  return s;
}

// The variance of a VMC walk of its own: 200 walkers, 2000 steps.
double vmc_variance(const TrialWaveFunction& trial) {
  WalkSettings s;
  s.walkers = 200;
  s.time_step = walk_defaults::vmc_time_step;
  s.equilibration_steps = 200;
  s.steps = 2000;
  const DriftDiffusionMove move(trial, s.time_step);
  PhiloxStream stream({5, float(trial.molecule().distance), 0, StreamPurpose::vmc});
  std::vector<WalkerState> ensemble = initial_ensemble(move, s.walkers, stream);
  return run_vmc(trial, s, ensemble, stream, {}).variance;
}

// Started there the variance is about 26 eV^2 and the optimum lies near
// 3.5 eV^2 (h2qmc's own function: 68 eV^2).
TEST(TrialOptimisation, FromTheH2qmcFunctionsValuesLowersTheVarianceFiveTimes) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, h2qmc_start(molecule, 0.25f));
  const TrialOptimisation o = optimise_trial(start, settings(4), 7, {});
  ASSERT_FALSE(o.failed || o.cancelled) << o.note;
  EXPECT_TRUE(o.improved);
  const double before = vmc_variance(start);
  const double after = vmc_variance(*start.with_parameters(o.parameters));
  EXPECT_LT(after, before / 5) << "from " << before << " to " << after << " eV^2";
  EXPECT_EQ(o.walker_steps, 4 * 200 * (200 + 20 * 5));
}

// The same seed and distance, the same parameters to the bit; another seed, others.
TEST(TrialOptimisation, DependsOnTheSeedAndTheDistanceAlone) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, h2qmc_start(molecule, 0.25f));
  const TrialOptimisation a = optimise_trial(start, settings(1), 3, {});
  const TrialOptimisation b = optimise_trial(start, settings(1), 3, {});
  const TrialOptimisation c = optimise_trial(start, settings(1), 4, {});
  EXPECT_EQ(a.parameters, b.parameters);
  EXPECT_NE(a.parameters, c.parameters);
}

TEST(TrialOptimisation, ACancelStopsIt) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, fitted_start(molecule));
  const std::atomic<bool> cancel{true};
  const TrialOptimisation o =
      optimise_trial(start, settings(2), 1, WalkControl{&cancel, std::nullopt, nullptr});
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(o.parameters, start.parameters());
}

} // namespace
