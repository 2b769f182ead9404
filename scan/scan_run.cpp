#include "scan/scan_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "scan/interrupt.h"
#include "scan/progress.h"
#include "scan/rows.h"
#include "scan/standard_output.h"
#include "tasks/scan.h"
#include "tasks/task_grid.h"

namespace {

void say_resume(const ScanOptions& o, const CheckpointFolder& checkpoints) {
  if (checkpoints.tasks_done() + checkpoints.tasks_under_way() > 0)
    say("resuming from " + o.checkpoint + ": " + std::to_string(checkpoints.tasks_done()) +
        " tasks done, " + std::to_string(checkpoints.tasks_under_way()) + " under way");
}

} // namespace

ScanRun run_scan_tasks(const ScanOptions& o, PreparedRun& run, const Launch& launch) {
  const ScanSettings& settings = run.settings;
  const std::unique_ptr<TaskExecutor> executor = launch.executor(settings.threads, o.rank_timeout);
  const auto start = std::chrono::steady_clock::now();
  std::optional<ProgressDisplay> progress;
  if (launch.writes_output() && progress_wanted(o.quiet))
    progress.emplace(stderr, o.target_error, o.max_seconds);
  ScanRun done;
  ScanHooks hooks;
  hooks.cancel = &stop_requested();
  if (run.checkpoints) {
    hooks.run_task = [&](const TaskDefinition& t, const WalkControl& c) {
      return run.checkpoints->run(t, c);
    };
    if (launch.writes_output())
      say_resume(o, *run.checkpoints);
  }
  hooks.progress = [&](std::span<const DistanceProgress> p) {
    done.work.update(p);
    if (progress)
      progress->show(p);
  };
  hooks.distance_finished = [&](const DistanceResult& d) {
    // In distance order, however the threads happened to finish them.
    done.finished.insert(std::upper_bound(done.finished.begin(), done.finished.end(), d,
                                          [](const DistanceResult& a, const DistanceResult& b) {
                                            return a.distance < b.distance;
                                          }),
                         d);
    // A file that cannot be written stops the run: its message is said.
    if (!run.outputs.distance_finished(rows_of(done.finished, settings)))
      stop_requested().store(true);
  };
  done.results = run_scan(settings, *executor, hooks);
  if (progress)
    progress->clear();
  done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Every walk task of the grid, an extrapolation's time steps too.
  done.workers = executor->workers(TaskGrid(settings).size());
  if (run.checkpoints)
    done.taken_up = run.checkpoints->walker_steps_taken_up();
  if (run.checkpoints)
    if (const std::optional<std::string> why = run.checkpoints->write_error()) {
      if (launch.writes_output())
        say("cannot write " + *why);
      done.failed = true;
    }
  return done;
}
