// A scan's tasks on a pool of threads: the same bytes for any number of
// threads, the target error ending a distance early, a cancel leaving
// every distance unfinished, and an extrapolation's time steps each on
// streams of their own.
#include "tasks/scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "reference/units.h"
#include "support/short_walks.h"
#include "tasks/task_definition.h"
#include "tasks/walk_defaults.h"

namespace {

ScanSettings small_scan(int threads) {
  ScanSettings s;
  s.distances = {0.6, 0.74, 1.2};
  s.replicas = 3;
  s.seed = 11;
  s.threads = threads;
  s.task.variational = walk_settings(60, 0.2, 50, 300);
  s.task.diffusion = walk_settings(60, 0.01, 100, 1000);
  s.task.diffusion.check_interval = 100;
  return s;
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void expect_same(const WalkResult& a, const WalkResult& b) {
  EXPECT_TRUE(same_bits(a.energy.mean, b.energy.mean));
  EXPECT_TRUE(same_bits(a.energy.error, b.energy.error));
  EXPECT_TRUE(same_bits(a.variance, b.variance));
  EXPECT_TRUE(same_bits(a.acceptance, b.acceptance));
  EXPECT_TRUE(same_bits(a.effective_time_step, b.effective_time_step));
  EXPECT_EQ(a.walker_steps, b.walker_steps);
}

TEST(Scan, GivesTheSameBitsOnOneThreadAndOnMany) {
  const std::vector<DistanceResult> one = run_scan(small_scan(1));
  const std::vector<DistanceResult> many = run_scan(small_scan(5));
  ASSERT_EQ(one.size(), 3u);
  ASSERT_EQ(many.size(), 3u);
  for (std::size_t d = 0; d < one.size(); ++d) {
    ASSERT_TRUE(one[d].complete && many[d].complete);
    EXPECT_EQ(one[d].distance, small_scan(1).distances[d]);
    for (std::size_t k = 0; k < one[d].replicas.size(); ++k) {
      expect_same(*one[d].replicas[k].vmc, *many[d].replicas[k].vmc);
      expect_same(*one[d].replicas[k].dmc, *many[d].replicas[k].dmc);
    }
    EXPECT_TRUE(same_bits(one[d].dmc->energy.mean, many[d].dmc->energy.mean));
    EXPECT_TRUE(same_bits(one[d].dmc->energy.scatter_error, many[d].dmc->energy.scatter_error));
  }
  // Replicas are independent streams, not copies.
  EXPECT_NE(one[0].replicas[0].dmc->energy.mean, one[0].replicas[1].dmc->energy.mean);
}

TEST(Scan, ReportsEachDistanceOnceWhenItsReplicasAreDone) {
  std::vector<double> finished;
  int progress_calls = 0;
  ScanHooks hooks;
  hooks.distance_finished = [&](const DistanceResult& r) { finished.push_back(r.distance); };
  hooks.progress = [&](std::span<const DistanceProgress> p) {
    ++progress_calls;
    EXPECT_EQ(p.size(), 3u);
  };
  const std::vector<DistanceResult> results = run_scan(small_scan(2), hooks);
  std::sort(finished.begin(), finished.end());
  EXPECT_EQ(finished, (std::vector<double>{0.6, 0.74, 1.2}));
  EXPECT_GE(progress_calls, 1);
}

// A distance's progress counts every stage from the start, so that with no
// target its share done only rises, from its optimisation to its DMC, and
// ends with what it did: the optimisation's walker-steps and the walks'.
TEST(Scan, ProgressPlansEveryStageFromTheStart) {
  ScanSettings s = small_scan(2);
  s.task.trial = {TrialFamily::optimised, {}};
  s.task.optimisation.walkers = 20;
  s.task.optimisation.equilibration_steps = 20;
  s.task.optimisation.records = 4;
  s.task.optimisation.time_step = walk_defaults::vmc_time_step;
  std::vector<std::vector<DistanceProgress>> seen;
  ScanHooks hooks;
  hooks.progress = [&](std::span<const DistanceProgress> p) {
    seen.emplace_back(p.begin(), p.end());
  };
  const std::vector<DistanceResult> results = run_scan(s, hooks);
  ASSERT_GE(seen.size(), 2u);
  const std::int64_t walks = 3 * (60 * (50 + 300) + 60 * (100 + 1000));
  for (std::size_t d = 0; d < results.size(); ++d) {
    double share = 0;
    for (const std::vector<DistanceProgress>& p : seen) {
      EXPECT_GT(p[d].walker_steps_planned, walks) << "the walks planned from the start";
      EXPECT_LE(p[d].walker_steps_done, p[d].walker_steps_planned);
      const double now = double(p[d].walker_steps_done) / double(p[d].walker_steps_planned);
      EXPECT_GE(now, share);
      share = now;
    }
    const DistanceProgress& last = seen.back()[d];
    EXPECT_EQ(last.stage, DistanceStage::finished);
    EXPECT_EQ(last.walker_steps_done, last.walker_steps_planned);
    EXPECT_EQ(last.walker_steps_done, results[d].optimisation->walker_steps +
                                          results[d].dmc->walker_steps +
                                          results[d].vmc->walker_steps);
  }
}

// A time step bounded by the distance: shortened where the bound is
// shorter, with its equilibration over the same imaginary time, an
// extrapolation's every time step alike; untouched beyond.
TEST(Scan, TheTimeStepShortensWhereTheDistanceBoundsIt) {
  ScanSettings s = small_scan(1);
  s.distances = {0.1, 0.5, 2.0};
  const double tau = s.task.diffusion.time_step;
  s.task.time_step_per_angstrom = tau; // tau at 1 Angstrom
  s.extrapolation = extrapolation_walks(s.task.diffusion);
  struct Expected {
    std::size_t distance;
    double shorter; //!< of the time step
  };
  for (const Expected& e : {Expected{0, 0.1}, Expected{1, 0.5}, Expected{2, 1.0}})
    for (std::size_t t = 0; t < s.extrapolation.size(); ++t) {
      const WalkSettings w = diffusion_at(s, e.distance, t, s.task.trial.family);
      EXPECT_NEAR(w.time_step, s.extrapolation[t].time_step * e.shorter, 1e-15) << e.distance;
      EXPECT_EQ(w.equilibration_steps,
                std::int64_t(
                    std::ceil(double(s.extrapolation[t].equilibration_steps) / e.shorter - 1e-9)))
          << e.distance;
      EXPECT_EQ(w.steps, s.extrapolation[t].steps);
    }
  // A distance that falls back to h2qmc's function takes its default step
  // in proportion, the shorter of that and the distance's bound.
  s.task.trial.family = TrialFamily::optimised;
  const double h2qmc_share = walk_defaults::h2qmc_time_step_per_hartree /
                             walk_defaults::time_step_per_hartree_for(TrialFamily::optimised);
  EXPECT_NEAR(diffusion_at(s, 2, 0, TrialFamily::h2qmc).time_step, tau * h2qmc_share, 1e-15);
  EXPECT_NEAR(diffusion_at(s, 0, 0, TrialFamily::h2qmc).time_step, tau * 0.1, 1e-15);
  s.task.trial.family = TrialFamily::h2qmc;
  // The tasks take them.
  for (const TaskDefinition& task : scan_tasks(s))
    EXPECT_EQ(
        task.settings.diffusion.time_step,
        diffusion_at(s, task.distance_index, task.time_step_index, s.task.trial.family).time_step);
}

TEST(Scan, StopsADistanceOnceItsErrorMeetsTheTarget) {
  ScanSettings s = small_scan(3);
  s.task.diffusion.steps = 100000;
  s.task.diffusion.target_error = 0.5; // eV: met at the first look that trusts its error
  s.task.diffusion.check_interval = 2000;
  const std::vector<DistanceResult> results = run_scan(s);
  for (const DistanceResult& d : results)
    for (const TaskResult& t : d.replicas) {
      EXPECT_EQ(t.dmc->end, WalkEnd::target);
      EXPECT_LT(t.dmc->steps, s.task.diffusion.steps);
      EXPECT_EQ(t.dmc->steps % s.task.diffusion.check_interval, 0);
      EXPECT_LE(t.dmc->energy.error, 0.5);
    }
}

// On one thread the replicas run in turn, and the limit still holds for
// the distance as a whole: the later replicas stop at once.
TEST(Scan, TimeLimitHoldsForADistanceWhoseReplicasRunInTurn) {
  ScanSettings s = small_scan(1);
  s.distances = {0.74};
  s.task.diffusion.steps = 10000000; // would take minutes
  s.task.max_seconds = 0.3;
  const auto start = std::chrono::steady_clock::now();
  const DistanceResult r = run_scan(s).front();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_TRUE(r.complete);
  for (const TaskResult& t : r.replicas)
    EXPECT_EQ(t.dmc->end, WalkEnd::time_limit);
  EXPECT_LT(r.replicas.back().dmc->steps, r.replicas.front().dmc->steps);
}

TEST(Scan, ACancelLeavesEveryDistanceUnfinished) {
  std::atomic<bool> cancel{true};
  ScanHooks hooks;
  hooks.cancel = &cancel;
  int finished = 0;
  hooks.distance_finished = [&](const DistanceResult&) { ++finished; };
  ScanSettings s = small_scan(2);
  s.task.diffusion.steps = 1000000; // would take minutes
  for (const DistanceResult& d : run_scan(s, hooks))
    EXPECT_FALSE(d.complete);
  EXPECT_EQ(finished, 0);
}

ScanSettings extrapolating(int threads) {
  ScanSettings s = small_scan(threads);
  s.distances = {0.74, 1.2};
  s.replicas = 2;
  s.extrapolation = extrapolation_walks(walk_settings(60, 0.02, 50, 400));
  return s;
}

TEST(Scan, ExtrapolatesEachDistanceFromTimeStepsOfTheirOwnOnAnyThreads) {
  std::vector<DistanceProgress> last;
  ScanHooks hooks;
  hooks.progress = [&](std::span<const DistanceProgress> p) { last.assign(p.begin(), p.end()); };
  const std::vector<DistanceResult> one = run_scan(extrapolating(1), hooks);
  const std::vector<DistanceResult> many = run_scan(extrapolating(4));
  const ScanSettings s = extrapolating(1);
  for (std::size_t d = 0; d < one.size(); ++d) {
    const DistanceResult &a = one[d], &b = many[d];
    ASSERT_TRUE(a.complete && b.complete);
    ASSERT_EQ(a.time_steps.size(), 3u);
    ASSERT_TRUE(a.zero_time_step && a.vmc);
    std::int64_t walker_steps = 0;
    for (std::size_t t = 0; t < 3; ++t) {
      const TimeStepResult& step = a.time_steps[t];
      EXPECT_EQ(step.time_step, s.extrapolation[t].time_step);
      ASSERT_EQ(step.replicas.size(), 2u);
      EXPECT_EQ(step.replicas[0].steps, s.extrapolation[t].steps);
      for (std::size_t k = 0; k < 2; ++k)
        expect_same(step.replicas[k], b.time_steps[t].replicas[k]);
      walker_steps += step.dmc.walker_steps;
    }
    // Each time step walks on its own numbers, not the first one's again.
    EXPECT_NE(a.time_steps[0].replicas[0].energy.mean, a.time_steps[1].replicas[0].energy.mean);
    EXPECT_NE(a.time_steps[1].replicas[0].energy.mean, a.time_steps[2].replicas[0].energy.mean);
    EXPECT_TRUE(same_bits(a.zero_time_step->dmc.energy.mean, b.zero_time_step->dmc.energy.mean));
    EXPECT_EQ(a.zero_time_step->dmc.walker_steps, walker_steps);
    // VMC is the first time step's alone.
    EXPECT_EQ(a.vmc->walker_steps, 2 * 60 * (50 + 300));
    // What the progress planned is what the tasks walked.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(last[d].finished);
    EXPECT_EQ(last[d].walker_steps_done, last[d].walker_steps_planned);
  }
}

} // namespace
