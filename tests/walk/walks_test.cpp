// The walks against what the physics fixes: VMC samples psi^2 whatever its
// time step, and lies well above the exact energy; DMC reaches the exact
// energy with either weight factor, and with the growth factors' product
// even from a handful of walkers; a trial function that gives no finite
// energy fails the run.
#include <gtest/gtest.h>

#include <cmath>

#include "model/h2qmc_trial.h"
#include "reference/exact_curve.h"
#include "reference/units.h"
#include "support/short_walks.h"
#include "tasks/scan.h"
#include "tasks/task.h"
#include "walk/dmc.h"
#include "walk/vmc.h"
#include "walk/walk_course.h"

namespace {

constexpr double distance = 0.74; // [Angstrom]

WalkResult vmc_at(double time_step_hartree, std::uint32_t seed) {
  const H2qmcTrial trial(Molecule{distance}, constants::beta);
  WalkSettings s;
  s.walkers = 200;
  s.time_step = time_step_hartree / hartree_eV;
  s.equilibration_steps = 200;
  s.steps = 6000;
  WalkerBatch ensemble =
      initial_ensemble(trial, s.walkers, {seed, float(distance), 0, StreamPurpose::start});
  return run_vmc(trial, s, ensemble, {seed, float(distance), 0, StreamPurpose::vmc}, WalkControl{});
}

// The Green's function ratio makes the walk sample psi^2 exactly, so a
// small and a large step (accepting about 0.99 and 0.75 of the moves) give
// one energy; without it the large step's would lie off by far more.
TEST(Vmc, GivesTheTrialFunctionsOwnEnergyAtAnyTimeStep) {
  const WalkResult small = vmc_at(0.05, 1), large = vmc_at(1.0, 2);
  ASSERT_FALSE(small.failed);
  ASSERT_FALSE(large.failed);
  EXPECT_GT(small.acceptance, 0.95);
  EXPECT_LT(large.acceptance, 0.85);
  const double both = std::hypot(small.energy.error, large.energy.error);
  EXPECT_LT(both, 0.05);
  EXPECT_NEAR(small.energy.mean, large.energy.mean, 4 * both);
  // Variational: about 2 eV above the exact energy, and a broad local energy.
  const double exact = *exact_energy_eV(distance);
  EXPECT_GT(small.energy.mean, exact + 1.0);
  EXPECT_GT(small.variance, 10.0);
  EXPECT_LT(large.effective_time_step, 0.85 / hartree_eV);
}

class Dmc : public ::testing::TestWithParam<Reweighting> {};

TEST_P(Dmc, ShortRunLandsOnTheExactEnergy) {
  ScanSettings s;
  s.distances = {distance};
  s.replicas = 4;
  s.threads = 4;
  s.task.vmc = true;
  s.task.variational = walk_settings(200, 0.2, 200, 500);
  s.task.diffusion = walk_settings(200, 0.01, 500, 16000);
  s.task.diffusion.reweighting = GetParam();
  const DistanceResult r = run_scan(s).front();
  ASSERT_TRUE(r.complete);
  ASSERT_FALSE(r.dmc->failed) << r.dmc->note;
  const double exact = *exact_energy_eV(distance);
  const CombinedEstimate& e = r.dmc->energy;
  EXPECT_LT(e.error, 0.06);
  EXPECT_NEAR(e.mean, exact, 4 * e.error);
  EXPECT_LT(e.mean, r.vmc->energy.mean - 1.0);
  EXPECT_GT(r.dmc->effective_time_step.mean, 0.95 * s.task.diffusion.time_step);
  EXPECT_LE(r.dmc->effective_time_step.mean, s.task.diffusion.time_step);
  EXPECT_EQ(r.dmc->walker_steps, 4 * 200 * (500 + 16000));
}

INSTANTIATE_TEST_SUITE_P(Walks, Dmc, ::testing::Values(Reweighting::unr, Reweighting::zsgma),
                         [](const auto& info) {
                           return std::string(info.param == Reweighting::unr ? "unr" : "zsgma");
                         });

// DMC at 0.74 Angstrom from 8 walkers, 4 replicas of 250,000 steps at
// 0.01/hartree, with and without the product of the growth factors over
// 10/hartree. The comb's renormalisation lifts the energy by O(1/N): some
// 0.3 eV at 8 walkers, 7 errors of this run. The product puts it back.
DistanceResult few_walkers(double correction_per_hartree) {
  ScanSettings s;
  s.distances = {distance};
  s.replicas = 4;
  s.seed = 3;
  s.threads = 4;
  s.task.vmc = false;
  s.task.variational = walk_settings(8, 0.2, 200, 0);
  s.task.diffusion = walk_settings(8, 0.01, 500, 250000, 1.0, correction_per_hartree);
  return run_scan(s).front();
}

TEST(PopulationControl, TheGrowthFactorsProductUndoesTheCombsBias) {
  const DistanceResult corrected = few_walkers(10), plain = few_walkers(0);
  ASSERT_FALSE(corrected.dmc->failed) << corrected.dmc->note;
  ASSERT_FALSE(plain.dmc->failed) << plain.dmc->note;
  const double exact = *exact_energy_eV(distance);
  const CombinedEstimate &c = corrected.dmc->energy, &p = plain.dmc->energy;
  EXPECT_GT(p.mean - exact, 4 * p.error) << p.mean;
  EXPECT_NEAR(c.mean, exact, 4 * c.error);
  EXPECT_LT(c.mean, p.mean - 4 * std::hypot(c.error, p.error));
}

// At distance 0 both protons sit on one point and the orbital length comes
// out NaN: every local energy is NaN.
TEST(Walks, NonFiniteEnergiesFailTheRunWithANote) {
  TaskSettings s;
  s.variational = walk_settings(50, 0.2, 10, 100);
  s.diffusion = walk_settings(50, 0.01, 10, 100);
  const TaskResult r = run_task(TaskDefinition{0, 0.0, 0, 1, s}, WalkControl{});
  ASSERT_TRUE(r.vmc && r.dmc);
  EXPECT_TRUE(r.vmc->failed);
  EXPECT_EQ(r.vmc->note, "non-finite local energies");
  EXPECT_GT(r.vmc->nonfinite_walker_steps, most_nonfinite_walker_steps);
  EXPECT_LE(r.vmc->walker_steps, 50);
  EXPECT_TRUE(r.dmc->failed);
  EXPECT_EQ(r.dmc->note, "not run: VMC failed: non-finite local energies");
  EXPECT_EQ(r.dmc->walker_steps, 0);
}

// A time step of 100/hartree makes one step's weights spread by e^30.
TEST(Walks, APopulationThatExplodesFailsWithANote) {
  TaskSettings s;
  s.vmc = false;
  s.variational = walk_settings(50, 0.2, 10, 0);
  s.diffusion = walk_settings(50, 100.0, 10, 100);
  const TaskResult r = run_task(TaskDefinition{0, distance, 0, 1, s}, WalkControl{});
  ASSERT_TRUE(r.dmc);
  EXPECT_TRUE(r.dmc->failed);
  EXPECT_EQ(r.dmc->note, "population exploded");
  EXPECT_EQ(r.dmc->steps, 0);
}

// With no span for the product of growth factors each step counts alone.
TEST(Walks, DmcWithoutTheGrowthCorrectionRunsToItsEnd) {
  TaskSettings s;
  s.vmc = false;
  s.variational = walk_settings(50, 0.2, 50, 0);
  s.diffusion = walk_settings(50, 0.01, 50, 200, 1.0, 0.0);
  const TaskResult r = run_task(TaskDefinition{0, distance, 0, 1, s}, WalkControl{});
  ASSERT_TRUE(r.dmc);
  EXPECT_FALSE(r.dmc->failed) << r.dmc->note;
  EXPECT_EQ(r.dmc->steps, 200);
  EXPECT_TRUE(std::isfinite(r.dmc->energy.mean));
}

} // namespace
