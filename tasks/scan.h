// A scan: every (distance, replica) task of the settings on an executor
// (by default a pool of threads), where the trial parameters are to be
// found each distance's walks after its own optimisation, never after
// another distance's; the costliest tasks first (expected_cost), so that
// the short ones fill in at the end; the replicas of each distance
// combined as its last one is done; in an extrapolation every distance's
// tasks at each time step, and its line to tau = 0 (extrapolation.h). The
// results are the same bytes for any executor and any number of workers;
// only a time limit makes them depend on the clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tasks/executor.h"
#include "tasks/results.h"
#include "tasks/task_settings.h"

// What a distance is doing: waiting for a thread, optimising its trial
// function, in VMC (some replica is) or DMC, or finished.
enum class DistanceStage : std::uint8_t { waiting, optimising, vmc, dmc, finished };

struct DistanceProgress {
  double distance = 0;                //!< [Angstrom]
  std::int64_t walker_steps_done = 0; //!< its optimisation's, all replicas' of both methods
  //! What it plans in all, from the start: every stage's walk at its most.
  std::int64_t walker_steps_planned = 0;
  DistanceStage stage = DistanceStage::waiting;
  //! The DMC error the replicas would combine to were all like the least
  //! advanced: its error / sqrt(replicas), once known [eV].
  double energy_error = Estimate::nan;
  bool finished = false;
};

struct ScanHooks {
  const std::atomic<bool>* cancel = nullptr; //!< raised: the tasks stop soon, unfinished
  // About five times a second, from the calling thread.
  std::function<void(std::span<const DistanceProgress>)> progress;
  // When a distance's last replica is done, from the calling thread, in
  // the order the distances finish.
  std::function<void(const DistanceResult&)> distance_finished;
  // Runs each task (ExecutorHooks::run): run_task when empty.
  std::function<TaskResult(const TaskDefinition&, const WalkControl&)> run_task;
};

// Walker-steps a task takes at most; as a double, however many, and as
// a count, saturated at the most an int64 holds.
double planned_work(const TaskDefinition& task);
std::int64_t planned_walker_steps(const TaskDefinition& task);

// The variance of the local energy a distance's walks will see, as its
// optimisation sampled it: of the function they take; NaN without one.
double sampled_variance(const std::optional<TrialOptimisation>& optimisation);

// What a task is expected to cost, in one unit for all of a scan's tasks,
// for the order they start in: an optimisation before any walk (each
// distance's walks wait for it); a walk its planned walker-steps, or where
// a target error may end it sooner, the variance of the local energy its
// distance's optimisation sampled (1 where none did) over its time step.
double expected_cost(const TaskDefinition& task, double variance);

int scan_threads(const ScanSettings& settings);

// Every distance, in the order of the settings; a cancelled one has
// complete = false. The first runs on settings.threads threads.
std::vector<DistanceResult> run_scan(const ScanSettings& settings, const ScanHooks& hooks = {});
std::vector<DistanceResult> run_scan(const ScanSettings& settings, TaskExecutor& executor,
                                     const ScanHooks& hooks = {});
