// Runs a list of tasks and hands back each result as it is done. The
// results do not depend on which executor runs the tasks or on how many
// workers it has: a task is keyed by its indices alone.
//
// A task may wait for an earlier one (a distance's walks for its
// optimisation): it starts once that one is handed back, and its definition
// is read no sooner, so the finished hook of the one it waits for may
// complete it. Of the tasks free to start, a free worker takes the one of
// highest expected cost, ties in list order: the longest start first and
// the short ones fill in at the end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "stats/estimate.h"
#include "tasks/results.h"
#include "tasks/task_definition.h"
#include "walk/walk_control.h"

struct TaskProgress {
  std::int64_t walker_steps = 0;       //!< both walks so far
  double energy_error = Estimate::nan; //!< DMC's error at its last look [eV]
  bool done = false;
  bool in_dmc = false; //!< its DMC walk has begun
};

struct ExecutorHooks {
  const std::atomic<bool>* cancel = nullptr; //!< raised: running tasks stop soon, unfinished
  // When a task starts, from the thread that runs it: its walks' deadline.
  std::function<std::optional<std::chrono::steady_clock::time_point>(const TaskDefinition&)>
      deadline;
  // About five times a second, from the calling thread.
  std::function<void(std::span<const TaskProgress>)> progress;
  // As each task is done, from the calling thread, in the order they finish.
  std::function<void(std::size_t task, const TaskResult&)> finished;
  // A task's expected cost in any one unit, asked once, from the calling
  // thread, when the task is free to start: empty, list order.
  std::function<double(const TaskDefinition&)> cost;
  // Runs a task, on the thread that took it: run_task when empty. A
  // checkpoint folder's runner resumes the task and saves it as it goes.
  std::function<TaskResult(const TaskDefinition&, const WalkControl&)> run;
};

// By task, the earlier task it waits for, if any; empty: none waits.
using TaskWaits = std::vector<std::optional<std::size_t>>;

class TaskExecutor {
public:
  virtual ~TaskExecutor() = default;
  // Runs every task (a cancel leaves the rest unfinished, each still handed
  // back) and returns once all are handed back.
  virtual void run(std::span<const TaskDefinition> tasks, const TaskWaits& waits,
                   const ExecutorHooks& hooks) = 0;
  // How many tasks run at once, for the summary.
  virtual int workers(std::size_t tasks) const = 0;
};
