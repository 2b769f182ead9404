// The optimisation before the walks, through the walks' own VMC: from
// h2qmc's own values in the covalent-ionic family it lowers the variance
// of the local energy that a VMC walk then measures, on the same bytes
// each time; a round whose fresh sample is worse than its start is
// refused, whatever the reweighted sample predicted; and where the result
// is not better than the baseline it falls back to it.
#include "optimise/trial_optimisation.h"

#include <gtest/gtest.h>

#include "model/covalent_ionic_start.h"
#include "model/trial_family.h"
#include "tasks/walk_defaults.h"
#include "walk/vmc.h"

namespace {

OptimisationSettings settings(int rounds) {
  OptimisationSettings s;
  s.rounds = rounds;
  s.time_step = walk_defaults::vmc_time_step;
  return s;
}

// A small sample a round: 50 walkers, 10 records.
OptimisationSettings small_settings(int rounds) {
  OptimisationSettings s = settings(rounds);
  s.walkers = 50;
  s.equilibration_steps = 100;
  s.records = 10;
  return s;
}

std::int64_t sample_walker_steps(const OptimisationSettings& s) {
  return std::int64_t(s.walkers) * (s.equilibration_steps + s.records * s.record_interval);
}

// The variance of a VMC walk of its own: 200 walkers, 2000 steps.
double vmc_variance(const TrialWaveFunction& trial) {
  WalkSettings s;
  s.walkers = 200;
  s.time_step = walk_defaults::vmc_time_step;
  s.equilibration_steps = 200;
  s.steps = 2000;
  const float distance = float(trial.molecule().distance);
  WalkerBatch ensemble = initial_ensemble(trial, s.walkers, {5, distance, 0, StreamPurpose::start});
  return run_vmc(trial, s, ensemble, {5, distance, 0, StreamPurpose::vmc}, {}).variance;
}

// Started there the variance is about 26 eV^2 and the optimum lies near
// 3.5 eV^2 (h2qmc's own function: 68 eV^2).
TEST(TrialOptimisation, FromTheH2qmcFunctionsValuesLowersTheVarianceFiveTimes) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, h2qmc_start(molecule, 0.25f));
  const OptimisationSettings s = settings(4);
  const TrialOptimisation o = optimise_trial(start, nullptr, s, 7, {});
  ASSERT_FALSE(o.failed || o.cancelled) << o.note;
  EXPECT_TRUE(o.improved);
  EXPECT_GE(o.rounds_kept, 1);
  const double before = vmc_variance(start);
  const double after = vmc_variance(*start.with_parameters(o.parameters));
  EXPECT_LT(after, before / 5) << "from " << before << " to " << after << " eV^2";
  // The start's sample, and a fresh one for each round kept or refused.
  const int samples = 1 + o.rounds_kept + (o.ended == OptimisationEnd::refused ? 1 : 0);
  EXPECT_EQ(o.walker_steps, samples * sample_walker_steps(s));
  // The fresh samples say so too, each within a few of its errors.
  EXPECT_LT(o.end.variance, o.start.variance / 5);
  EXPECT_LT(o.end.energy, o.start.energy);
}

// The same seed and distance, the same parameters to the bit; another seed, others.
TEST(TrialOptimisation, DependsOnTheSeedAndTheDistanceAlone) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, h2qmc_start(molecule, 0.25f));
  const TrialOptimisation a = optimise_trial(start, nullptr, settings(1), 3, {});
  const TrialOptimisation b = optimise_trial(start, nullptr, settings(1), 3, {});
  const TrialOptimisation c = optimise_trial(start, nullptr, settings(1), 4, {});
  EXPECT_EQ(a.parameters, b.parameters);
  EXPECT_NE(a.parameters, c.parameters);
}

TEST(TrialOptimisation, ACancelStopsIt) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial start(molecule, fitted_start(molecule));
  const std::atomic<bool> cancel{true};
  const TrialOptimisation o =
      optimise_trial(start, nullptr, settings(2), 1, WalkControl{&cancel, std::nullopt, nullptr});
  EXPECT_TRUE(o.cancelled);
  EXPECT_EQ(o.parameters, start.parameters());
}

// A round's step whose reweighted sample promises far better than it
// gives: at 6 Angstrom from the separated atoms' start, the ionic weight
// 5, which puts both electrons on one proton a good part of the time, a
// region the start's sample hardly visits. Each round would take it. Its
// walkers start one electron at each proton: about three seeds in four
// reach the ionic terms within the first fresh sample, seed 2 among them.
OptimisationResult promising_ionic_terms(const TrialWaveFunction& trial, const WalkerBatch&) {
  OptimisationResult step;
  step.parameters = trial.parameters();
  step.parameters[2] = 5.0; // lambda
  step.improved = true;
  step.end = LinearMethodEnd::converged;
  step.after = {-27.3, 0.001, 0.0001}; // what a reweighted sample might say
  return step;
}

TEST(TrialOptimisation, ARoundWhoseFreshSampleIsWorseIsRefused) {
  const Molecule molecule{6.0};
  const CovalentIonicTrial start(molecule, fitted_start(molecule));
  const OptimisationSettings s = small_settings(3);
  const TrialOptimisation o = optimise_trial(start, nullptr, s, 2, {}, promising_ionic_terms);
  ASSERT_FALSE(o.failed || o.cancelled) << o.note;
  EXPECT_EQ(o.ended, OptimisationEnd::refused);
  EXPECT_FALSE(o.improved);
  EXPECT_EQ(o.rounds_kept, 0);
  EXPECT_EQ(o.parameters, start.parameters()) << "the start is kept";
  EXPECT_EQ(o.end.variance, o.start.variance) << "and what is reported is its own sample";
  EXPECT_GT(o.refused.variance, 10 * o.start.variance) << "the fresh sample saw the ionic terms";
  EXPECT_EQ(o.walker_steps, 2 * sample_walker_steps(s));
}

// The same scripted step from h2qmc's values towards the fitted ones,
// a real improvement, is kept round after round until it changes nothing.
TEST(TrialOptimisation, ARoundWhoseFreshSampleAgreesIsKept) {
  const Molecule molecule{1.4};
  const CovalentIonicTrial start(molecule, h2qmc_start(molecule, 0.25f));
  const auto fitted = fitted_start(molecule).values();
  const RoundStep towards_fitted = [&](const TrialWaveFunction& trial, const WalkerBatch&) {
    OptimisationResult step;
    step.parameters.assign(fitted.begin(), fitted.end());
    step.improved = step.parameters != trial.parameters();
    step.end = LinearMethodEnd::converged;
    return step;
  };
  const TrialOptimisation o =
      optimise_trial(start, nullptr, small_settings(3), 2, {}, towards_fitted);
  EXPECT_EQ(o.ended, OptimisationEnd::converged);
  EXPECT_EQ(o.rounds_kept, 1);
  EXPECT_EQ(o.parameters, std::vector<double>(fitted.begin(), fitted.end()));
  EXPECT_LT(o.end.variance, o.start.variance / 2);
}

// Where the result is worse than the baseline beyond the difference's
// error, it falls back; where it is better, or no worse than the noise of
// the baseline's own sample, not. h2qmc's own function against the
// covalent-ionic function at the fitted values (far better at 6 Angstrom,
// and at 10 within a few meV, where h2qmc's sample is the noisier), and at
// 1.4 Angstrom with its orbitals twice as wide (2.9 eV higher, its
// variance 66 eV^2 against 27).
TEST(TrialOptimisation, FallsBackWhereTheBaselineIsBetter) {
  const Molecule molecule{6.0};
  const auto h2qmc = make_trial(TrialFamily::h2qmc, molecule, std::vector<double>{0.25});
  const RoundStep none = [](const TrialWaveFunction& trial, const WalkerBatch&) {
    OptimisationResult step;
    step.parameters = trial.parameters();
    step.end = LinearMethodEnd::converged;
    return step;
  };
  const OptimisationSettings s = small_settings(1);
  CovalentIonicParameters p = fitted_start(molecule);
  const TrialOptimisation better =
      optimise_trial(CovalentIonicTrial(molecule, p), h2qmc.get(), s, 3, {}, none);
  EXPECT_FALSE(better.fell_back);
  EXPECT_LT(better.end.variance, better.baseline.variance / 10);
  EXPECT_EQ(better.walker_steps, 2 * sample_walker_steps(s)) << "the baseline's sample counts";
  // At 10 Angstrom the two energies are within a few meV, the baseline's
  // sample the noisier: it is no reason to fall back, on any seed.
  const Molecule far{10.0};
  const auto far_h2qmc = make_trial(TrialFamily::h2qmc, far, std::vector<double>{0.25});
  const CovalentIonicTrial separated(far, fitted_start(far));
  for (std::uint32_t seed = 1; seed <= 12; ++seed)
    EXPECT_FALSE(optimise_trial(separated, far_h2qmc.get(), s, seed, {}, none).fell_back) << seed;
  const Molecule bond{1.4};
  const auto bond_h2qmc = make_trial(TrialFamily::h2qmc, bond, std::vector<double>{0.25});
  CovalentIonicParameters wide = fitted_start(bond);
  wide.zeta /= 2;
  const TrialOptimisation worse =
      optimise_trial(CovalentIonicTrial(bond, wide), bond_h2qmc.get(), s, 3, {}, none);
  EXPECT_TRUE(worse.fell_back);
  EXPECT_GT(worse.end.variance, worse.baseline.variance);
}

} // namespace
