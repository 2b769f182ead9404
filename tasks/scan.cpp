#include "tasks/scan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "tasks/deadline.h"
#include "tasks/extrapolation.h"
#include "tasks/task.h"
#include "tasks/task_grid.h"
#include "tasks/thread_executor.h"

namespace {

double walk_steps(const WalkSettings& w) {
  return double(w.walkers) * (double(w.equilibration_steps) + double(w.steps));
}

// A distance's time limit runs from the start of its first replica, so it
// holds for the distance whether its replicas run side by side or in turn.
class DistanceClocks {
public:
  DistanceClocks(std::size_t distances, std::optional<double> seconds)
      : started_(distances), deadlines_(distances), seconds_(seconds) {}

  std::optional<std::chrono::steady_clock::time_point> deadline(const TaskDefinition& task) {
    if (!seconds_)
      return std::nullopt;
    std::call_once(started_[task.distance_index],
                   [&] { deadlines_[task.distance_index] = deadline_after(*seconds_); });
    return deadlines_[task.distance_index];
  }

private:
  std::vector<std::once_flag> started_;
  std::vector<std::chrono::steady_clock::time_point> deadlines_;
  std::optional<double> seconds_;
};

// Combines the replicas of distance d: its tasks, time step by time step,
// from the results of the whole grid.
DistanceResult distance_result(const ScanSettings& s, std::size_t d, const TrialChoice& trial,
                               const std::optional<TrialOptimisation>& optimisation,
                               std::span<const TaskResult> results) {
  const TaskGrid grid(s);
  DistanceResult r;
  r.distance = s.distances[d];
  r.trial = trial.family;
  r.trial_parameters = trial.parameters;
  r.optimisation = optimisation;
  r.complete = true;
  for (std::size_t t = 0; t < grid.time_steps(); ++t) {
    std::vector<WalkResult> vmc, dmc;
    for (const TaskResult& task : results.subspan(grid.first(d, t), grid.replicas())) {
      if (t == 0)
        r.replicas.push_back(task);
      for (const std::optional<WalkResult>* w : {&task.vmc, &task.dmc})
        if (*w && (*w)->cancelled)
          r.complete = false;
      if (task.vmc)
        vmc.push_back(*task.vmc);
      if (task.dmc)
        dmc.push_back(*task.dmc);
    }
    if (t == 0 && s.task.vmc)
      r.vmc = combine_walks(vmc);
    if (!s.task.dmc)
      continue;
    const CombinedWalkResult combined = combine_walks(dmc);
    if (t == 0)
      r.dmc = combined;
    if (!s.extrapolation.empty())
      r.time_steps.push_back(
          {diffusion_at(s, d, t, trial.family).time_step, std::move(dmc), combined});
  }
  if (r.time_steps.size() >= 2)
    r.zero_time_step = extrapolate_to_zero(r.time_steps);
  return r;
}

// What each distance plans and has done, stage by stage: its
// optimisation's planned walker-steps (its own once it has ended) and done,
// and its walk tasks' planned, counted from the start so that a distance's
// share done only grows.
struct DistancePlans {
  std::vector<std::int64_t> optimisation_planned, optimisation_done, walks_planned;
};

DistancePlans distance_plans(const ScanSettings& s) {
  const std::size_t distances = s.distances.size();
  DistancePlans plans{std::vector<std::int64_t>(distances, 0),
                      std::vector<std::int64_t>(distances, 0),
                      std::vector<std::int64_t>(distances, 0)};
  if (needs_optimisation(s))
    for (const TaskDefinition& task : optimisation_tasks(s))
      plans.optimisation_planned[task.distance_index] = planned_walker_steps(task);
  for (const TaskDefinition& task : scan_tasks(s))
    plans.walks_planned[task.distance_index] += planned_walker_steps(task);
  return plans;
}

// The least advanced stage of the tasks under way; waiting if none is.
DistanceStage walk_stage(std::span<const TaskProgress> tasks) {
  bool started = false, in_vmc = false, all_done = true;
  for (const TaskProgress& t : tasks) {
    all_done = all_done && t.done;
    if (t.done || t.walker_steps == 0)
      continue;
    started = true;
    in_vmc = in_vmc || !t.in_dmc;
  }
  return all_done   ? DistanceStage::finished
         : !started ? DistanceStage::waiting
         : in_vmc   ? DistanceStage::vmc
                    : DistanceStage::dmc;
}

// Each distance's progress: in its optimisation until that has ended
// (optimisations holds one task a distance, or none where the parameters
// are given), then in its walks (the task grid's).
void distance_progress(const ScanSettings& s, const DistancePlans& plans,
                       std::span<const TaskProgress> optimisations,
                       std::span<const TaskProgress> walks,
                       std::vector<DistanceProgress>& progress) {
  const TaskGrid grid(s);
  for (std::size_t d = 0; d < progress.size(); ++d) {
    DistanceProgress& p = progress[d];
    p.distance = s.distances[d];
    p.walker_steps_planned = plans.optimisation_planned[d] + plans.walks_planned[d];
    p.walker_steps_done = plans.optimisation_done[d];
    p.energy_error = Estimate::nan;
    p.finished = false;
    if (d < optimisations.size() && !optimisations[d].done) {
      const TaskProgress& t = optimisations[d];
      p.walker_steps_done = t.walker_steps;
      p.stage = t.walker_steps > 0 ? DistanceStage::optimising : DistanceStage::waiting;
      continue;
    }
    const std::span<const TaskProgress> own = walks.subspan(grid.first(d), grid.per_distance());
    for (const TaskProgress& t : own) {
      p.walker_steps_done += t.walker_steps;
      if (!(p.energy_error >= t.energy_error))
        p.energy_error = t.energy_error;
    }
    p.energy_error /= std::sqrt(double(s.replicas));
    p.stage = walk_stage(own);
    p.finished = p.stage == DistanceStage::finished;
  }
}

} // namespace

double planned_work(const TaskDefinition& task) {
  const TaskSettings& s = task.settings;
  if (task.kind == TaskKind::optimisation) {
    // The start's sample, a fresh one a round and the baseline's.
    const OptimisationSettings& o = s.optimisation;
    return double(o.rounds + 2) * o.walkers *
           double(o.equilibration_steps + o.records * o.record_interval);
  }
  WalkSettings variational = s.variational;
  if (!s.vmc)
    variational.steps = 0;
  return walk_steps(variational) + (s.dmc ? walk_steps(s.diffusion) : 0);
}

std::int64_t planned_walker_steps(const TaskDefinition& task) {
  constexpr double most = 0x1p63; // the first double beyond an int64
  const double work = planned_work(task);
  return work < most ? std::int64_t(work) : std::numeric_limits<std::int64_t>::max();
}

double sampled_variance(const std::optional<TrialOptimisation>& found) {
  if (!found)
    return Estimate::nan;
  return found->fell_back ? found->baseline.variance : found->end.variance;
}

double expected_cost(const TaskDefinition& task, double variance) {
  if (task.kind == TaskKind::optimisation)
    return std::numeric_limits<double>::infinity();
  const TaskSettings& s = task.settings;
  const WalkSettings& walk = s.dmc ? s.diffusion : s.variational;
  if (!walk.target_error)
    return planned_work(task);
  // An error of sigma / sqrt(steps / autocorrelation), the autocorrelation
  // in steps falling as the time step grows.
  return (std::isfinite(variance) && variance > 0 ? variance : 1.0) / walk.time_step;
}

int scan_threads(const ScanSettings& s) {
  return ThreadExecutor(s.threads).workers(TaskGrid(s).size());
}

std::vector<DistanceResult> run_scan(const ScanSettings& s, const ScanHooks& hooks) {
  ThreadExecutor executor(s.threads);
  return run_scan(s, executor, hooks);
}

std::vector<DistanceResult> run_scan(const ScanSettings& s, TaskExecutor& executor,
                                     const ScanHooks& hooks) {
  const std::size_t distances = s.distances.size();
  const TaskGrid grid(s);
  // Each distance's optimisation first, where the trial parameters are to
  // be found, then the walk tasks, each waiting for its own distance's
  // optimisation alone: every replica of a distance walks with the
  // parameters it found, and no distance waits for another's.
  std::vector<TaskDefinition> tasks;
  if (needs_optimisation(s))
    tasks = optimisation_tasks(s);
  const std::size_t first_walk = tasks.size();
  TaskWaits waits(first_walk);
  for (TaskDefinition& task : scan_tasks(s)) {
    waits.push_back(first_walk > 0 ? std::optional(task.distance_index) : std::nullopt);
    tasks.push_back(std::move(task));
  }
  std::vector<std::optional<TrialOptimisation>> optimisations(distances);
  std::vector<TaskResult> results(grid.size());
  std::vector<std::size_t> done(distances, 0);
  std::vector<DistanceResult> finished(distances);
  std::vector<DistanceProgress> progress(distances);
  DistancePlans plans = distance_plans(s);
  DistanceClocks clocks(distances, s.task.max_seconds);

  const auto optimisation_finished = [&](std::size_t d, const TaskResult& result) {
    optimisations[d] = result.optimisation;
    // A cancelled one leaves its walks' parameters unfound: they end at once.
    if (!optimisations[d] || optimisations[d]->cancelled)
      return;
    plans.optimisation_planned[d] = plans.optimisation_done[d] = optimisations[d]->walker_steps;
    const TrialChoice trial = walk_trial(s, *optimisations[d]);
    for (std::size_t i = grid.first(d); i < grid.first(d) + grid.per_distance(); ++i)
      tasks[first_walk + i] = walk_task(s, i, &trial);
  };
  const auto walk_finished = [&](std::size_t i, const TaskResult& result) {
    results[i] = result;
    const std::size_t d = tasks[first_walk + i].distance_index;
    if (++done[d] < grid.per_distance())
      return;
    finished[d] = distance_result(s, d, tasks[first_walk + grid.first(d)].settings.trial,
                                  optimisations[d], results);
    if (hooks.distance_finished && finished[d].complete)
      hooks.distance_finished(finished[d]);
  };

  ExecutorHooks task_hooks;
  task_hooks.cancel = hooks.cancel;
  task_hooks.run = [&](const TaskDefinition& task, const WalkControl& control) -> TaskResult {
    if (task.kind == TaskKind::walks && task.settings.trial.parameters.empty())
      return unfinished_result(task);
    return hooks.run_task ? hooks.run_task(task, control) : run_task(task, control);
  };
  task_hooks.deadline = [&](const TaskDefinition& task) {
    return task.kind == TaskKind::walks ? clocks.deadline(task) : std::nullopt;
  };
  task_hooks.cost = [&](const TaskDefinition& task) {
    return expected_cost(task, sampled_variance(optimisations[task.distance_index]));
  };
  task_hooks.finished = [&](std::size_t i, const TaskResult& result) {
    if (i < first_walk)
      optimisation_finished(i, result);
    else
      walk_finished(i - first_walk, result);
  };
  task_hooks.progress = [&](std::span<const TaskProgress> p) {
    distance_progress(s, plans, p.first(first_walk), p.subspan(first_walk), progress);
    if (hooks.progress)
      hooks.progress(progress);
  };
  executor.run(tasks, waits, task_hooks);
  return finished;
}
