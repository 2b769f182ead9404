// h2qmc-scan: the bond curve of H2 by VMC and DMC against the exact one, as
// a table on standard output, and on request a CSV file and a plot.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "checkpoint/settings_parts.h"
#include "io/byte_archive.h"
#include "scan/checkpoints.h"
#include "scan/curve_outputs.h"
#include "scan/exit_status.h"
#include "scan/interrupt.h"
#include "scan/launch.h"
#include "scan/options.h"
#include "scan/program.h"
#include "scan/progress.h"
#include "scan/read_run.h"
#include "scan/resources.h"
#include "scan/rows.h"
#include "scan/scan_outputs.h"
#include "scan/scan_settings.h"
#include "scan/standard_output.h"
#include "scan/table.h"
#include "scan/trial_report.h"
#include "scan/work_limits.h"
#include "tasks/scan.h"

namespace {

void say(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program_name, line.c_str());
}

// Why the run stopped before its end, for under the table; empty if it did
// not: a signal, the run itself (a file it could not write), or in an MPI
// job another rank's signal, which stops this one's tasks too.
std::string stopped_line(std::size_t finished, std::size_t distances, bool in_mpi_job) {
  const int signal = stop_signal();
  const std::string count =
      std::to_string(finished) + " of " + std::to_string(distances) + " distances finished";
  // Open MPI's mpirun ends a job it is sent SIGINT, SIGTERM or SIGHUP by
  // sending each rank SIGTERM: the rank cannot know which it was.
  if (signal == SIGTERM && in_mpi_job)
    return "interrupted by SIGTERM (as mpirun sends every rank for its own Ctrl-C, SIGTERM or "
           "SIGHUP): " +
           count;
  if (signal != 0)
    return "interrupted by SIG" + std::string(sigabbrev_np(signal)) + ": " + count;
  if (finished == distances)
    return "";
  return (stop_requested().load() ? "stopped: " : "interrupted on another rank: ") + count;
}

// Whether every rank may go on; rank 0 says why not.
bool all_ready(const Launch& launch, const std::optional<std::string>& why) {
  if (why && launch.writes_output())
    say(*why);
  return launch.all(!why);
}

// What fixes a run's results, part by part: the engine's settings, and
// the files that rows come from or tasks are kept in.
std::vector<SettingsPart> run_parts(const ScanOptions& o) {
  std::vector<SettingsPart> parts = settings_parts(scan_settings(o));
  parts.push_back({"--read file", bytes_of(o.read)});
  parts.push_back({"checkpoint folder", bytes_of(o.checkpoint)});
  return parts;
}

// The options every rank runs with; or, for help, a bad option on any
// rank, or a rank whose settings are not rank 0's, the exit status once
// rank 0 has said why.
std::variant<ScanOptions, int> agreed_options(int argc, char** argv, const Launch& launch) {
  ParsedOptions parsed = parse_options(argc, argv);
  std::optional<LaunchFailure> failure;
  if (!parsed.options) {
    const std::string rank =
        launch.rank() > 0 ? "rank " + std::to_string(launch.rank()) + ": " : "";
    const std::string text = parsed.to_stderr && !rank.empty()
                                 ? std::string(program_name) + ": " + rank +
                                       parsed.message.substr(std::strlen(program_name) + 2)
                                 : parsed.message;
    failure = LaunchFailure{parsed.exit_status, text};
  }
  // Collectively: a rank whose options failed takes no part in the rest.
  failure = launch.first_failure(failure);
  if (!failure) {
    failure = launch.first_difference(run_parts(*parsed.options));
    if (failure && launch.writes_output())
      say(failure->message);
    if (!failure)
      return std::move(*parsed.options);
    return failure->status;
  }
  if (launch.writes_output() && failure->status != 0)
    std::fputs(failure->message.c_str(), stderr);
  if (launch.writes_output() && failure->status == 0) {
    print(failure->message);
    if (const std::optional<std::string> why = standard_output_failure()) {
      say(*why);
      return status_error;
    }
  }
  return failure->status;
}

int run(int argc, char** argv, const Launch& launch) {
  std::variant<ScanOptions, int> agreed = agreed_options(argc, argv, launch);
  if (const int* status = std::get_if<int>(&agreed))
    return *status;
  const ScanOptions& o = std::get<ScanOptions>(agreed);
  // Outputs that would destroy each other, their rows or the checkpoints.
  if (!all_ready(launch, launch.writes_output() ? ScanOutputs(o).clash() : std::nullopt))
    return status_bad_option;
  if (!o.read.empty())
    return launch.agreed_status(launch.writes_output() ? run_from_file(o) : 0);
  // From here a signal stops the run; before it starts, it stops it at once.
  catch_stop_signals();
  if (!all_ready(launch, beyond_limits(o, machine_memory())))
    return status_bad_option;
  // Every output file and every thread is tried before anything is computed.
  ScanOutputs outputs(o);
  if (!all_ready(launch, launch.writes_output() ? outputs.check() : std::nullopt))
    return status_error;
  const ScanSettings settings = scan_settings(o);
  if (!all_ready(launch, threads_refused(scan_threads(settings))))
    return status_error;
  std::optional<LaunchFailure> failure;
  const std::unique_ptr<CheckpointFolder> checkpoints =
      open_checkpoints(o, settings, launch, failure);
  if (failure) {
    if (launch.writes_output())
      say(failure->message);
    return failure->status;
  }
  const std::unique_ptr<TaskExecutor> executor = launch.executor(settings.threads, o.rank_timeout);
  const auto start = std::chrono::steady_clock::now();

  std::optional<ProgressDisplay> progress;
  if (launch.writes_output() && progress_wanted(o.quiet))
    progress.emplace(stderr, o.target_error, o.max_seconds);
  ScanHooks hooks;
  hooks.cancel = &stop_requested();
  if (checkpoints) {
    hooks.run_task = [&](const TaskDefinition& t, const WalkControl& c) {
      return checkpoints->run(t, c);
    };
    if (launch.writes_output() && checkpoints->tasks_done() + checkpoints->tasks_under_way() > 0)
      say("resuming from " + o.checkpoint + ": " + std::to_string(checkpoints->tasks_done()) +
          " tasks done, " + std::to_string(checkpoints->tasks_under_way()) + " under way");
  }
  if (progress)
    hooks.progress = [&](std::span<const DistanceProgress> p) { progress->show(p); };
  std::vector<DistanceResult> finished;
  hooks.distance_finished = [&](const DistanceResult& d) {
    // In distance order, however the threads happened to finish them.
    finished.insert(std::upper_bound(finished.begin(), finished.end(), d,
                                     [](const DistanceResult& a, const DistanceResult& b) {
                                       return a.distance < b.distance;
                                     }),
                    d);
    // A file that cannot be written stops the run: its message is said.
    if (!outputs.distance_finished(rows_of(finished, settings)))
      stop_requested().store(true);
  };
  const std::vector<DistanceResult> results = run_scan(settings, *executor, hooks);
  if (progress)
    progress->clear();
  bool failed = false;
  if (checkpoints)
    if (const std::optional<std::string> why = checkpoints->write_error()) {
      if (launch.writes_output())
        say("cannot write " + *why);
      failed = true;
    }
  // The rank a signal stopped says so in the status all ranks agree on.
  if (!launch.writes_output())
    return launch.agreed_status(exit_status(stop_signal(), failed, {}));

  const std::vector<Row> rows = rows_of(results, settings);
  // An extrapolation's time steps go to the CSV file, their line to the rest.
  const std::vector<Row> best = best_rows(rows);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::int64_t walker_steps = 0;
  for (const Row& row : best)
    walker_steps += row.result.walker_steps;
  for (const DistanceResult& d : results)
    if (d.complete && d.optimisation)
      walker_steps += d.optimisation->walker_steps;
  const std::string settings_text = settings_line(o, settings);
  print(table_text(best, o.methods.vmc, o.methods.dmc));
  const int workers = executor->workers(settings.distances.size() * std::size_t(settings.replicas));
  print(summary_text(settings_text, walker_steps, seconds, workers, launch.ranks()));
  if (o.verbose)
    print(trial_report_text(finished));
  const std::string stopped =
      stopped_line(finished.size(), o.distances.size(), launch.in_mpi_job());
  if (!stopped.empty())
    print(stopped + "\n");
  // What the curve says, of a run that went to its end.
  failed = (stopped.empty() && !report_curve(best, o.threads, outputs)) || failed;
  failed = !outputs.finish(rows, best, settings_text) || failed;
  if (const std::optional<std::string> why = standard_output_failure()) {
    say(*why);
    failed = true;
  }
  const std::string untrusted = untrusted_rows(best);
  if (!untrusted.empty())
    say("cannot be trusted (! in the table, the reasons under it): " + untrusted);
  return launch.agreed_status(exit_status(stop_signal(), failed, best));
}

} // namespace

int main(int argc, char** argv) {
  catch_escaped_failures();
  keep_running_without_a_reader();
  try {
    // An MPI job's ranks all run main; rank 0 alone writes what a user sees.
    const Launch launch(argc, argv);
    return run(argc, argv, launch);
  } catch (...) {
    say(failure_line(std::current_exception()));
    return status_error;
  }
}
