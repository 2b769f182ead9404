#include "scan/run_report.h"

#include <algorithm>
#include <csignal>
#include <cstring>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "reference/units.h"

#include "scan/curve_outputs.h"
#include "scan/exit_status.h"
#include "scan/interrupt.h"
#include "scan/line_wrap.h"
#include "scan/moving_nuclei_says.h"
#include "scan/scan_settings.h"
#include "scan/standard_output.h"
#include "scan/table.h"
#include "scan/trial_report.h"

std::int64_t walker_steps_of(std::span<const CurvePoint> shown,
                             std::span<const DistanceResult> results) {
  std::int64_t walker_steps = 0;
  for (const CurvePoint& point : shown)
    walker_steps += point.walker_steps;
  for (const DistanceResult& d : results)
    if (d.complete && d.optimisation)
      walker_steps += d.optimisation->walker_steps;
  return walker_steps;
}

std::string stopped_line(int signal, bool requested, bool all_finished, const std::string& count,
                         bool in_mpi_job) {
  // Open MPI's mpirun ends a job it is sent SIGINT, SIGTERM or SIGHUP by
  // sending each rank SIGTERM: the rank cannot know which it was.
  if (signal == SIGTERM && in_mpi_job)
    return "interrupted by SIGTERM (as mpirun sends every rank for its own Ctrl-C, SIGTERM or "
           "SIGHUP): " +
           count;
  if (signal != 0)
    return "interrupted by SIG" + std::string(sigabbrev_np(signal)) + ": " + count;
  if (all_finished)
    return "";
  return (requested ? "stopped: " : "interrupted on another rank: ") + count;
}

std::string stopped_line(int signal, bool requested, std::size_t finished, std::size_t distances,
                         bool in_mpi_job) {
  return stopped_line(signal, requested, finished == distances,
                      std::to_string(finished) + " of " + std::to_string(distances) +
                          " distances finished",
                      in_mpi_job);
}

// A run whose nuclei move has one result, of the whole molecule: its table
// in place of the curve's, and no curve.
int report_moving_nuclei(const ScanOptions& o, PreparedRun& run, const ScanRun& done,
                         const Launch& launch) {
  bool failed = done.failed;
  const std::vector<CurvePoint> rows = rows_of(done.results, run.settings);
  const std::string settings_text = settings_line(o, run.settings);
  if (!done.results.empty() && done.results.front().complete && o.methods.dmc)
    print(moving_nuclei_says_text(moving_nuclei_summary(done.results.front(), o.molecule,
                                                        run.settings.task.diffusion.time_step)));
  // An interrupted walk's VMC is no result: its table is not printed either.
  if (o.methods.vmc && !done.results.empty() && done.results.front().complete &&
      done.results.front().vmc) {
    const CombinedEstimate& e = done.results.front().vmc->energy;
    const auto vmc = std::find_if(rows.begin(), rows.end(),
                                  [](const CurvePoint& p) { return p.method == CurveMethod::vmc; });
    const bool trusted = vmc == rows.end() || vmc->trusted();
    print(wrapped(
        words(fmt::format("VMC of the trial function: {:.6f} ± {:.6f} Eh{}", e.mean / hartree_eV,
                          e.error / hartree_eV, trusted ? "" : " !: " + vmc->note))));
  }
  // An extrapolation's row at 0 counts its time steps' walker-steps again.
  const std::int64_t walker_steps =
      done.work.walker_steps(walker_steps_of(best_points(rows), done.results), done.taken_up);
  print(summary_text(settings_text, walker_steps, done.seconds, done.workers, launch.ranks()) +
        resumed_text(done.taken_up, o.checkpoint));
  // One molecule, no distances: its walks are finished or not.
  const bool finished = !done.finished.empty();
  const std::string stopped =
      stopped_line(stop_signal(), stop_requested().load(), finished,
                   finished ? "the molecule's walks finished" : "the molecule's walks not finished",
                   launch.in_mpi_job());
  if (!stopped.empty())
    print(stopped + "\n" + resume_hint(o.checkpoint));
  if (const std::optional<std::string> why = standard_output_failure()) {
    say(*why);
    failed = true;
  }
  std::vector<std::string> untrusted;
  for (CurveMethod method : {CurveMethod::vmc, CurveMethod::dmc})
    if (std::any_of(rows.begin(), rows.end(),
                    [&](const CurvePoint& p) { return p.method == method && !p.trusted(); }))
      untrusted.push_back(method == CurveMethod::vmc ? "VMC" : "DMC");
  if (!untrusted.empty())
    say("cannot be trusted (marked !, with the reasons): the molecule's " +
        fmt::format("{}", fmt::join(untrusted, " and ")));
  return launch.agreed_status(exit_status(stop_signal(), failed, rows));
}

int report_run(const ScanOptions& o, PreparedRun& run, const ScanRun& done, const Launch& launch) {
  bool failed = done.failed;
  // The rank a signal stopped says so in the status all ranks agree on.
  if (!launch.writes_output())
    return launch.agreed_status(exit_status(stop_signal(), failed, {}));
  if (o.moving_nuclei)
    return report_moving_nuclei(o, run, done, launch);
  const std::vector<CurvePoint> rows = rows_of(done.results, run.settings);
  // An extrapolation's time steps go to the CSV file, their line to the rest.
  const std::vector<CurvePoint> best = best_points(rows);
  const std::string settings_text = settings_line(o, run.settings);
  print(table_text(best, o.methods.vmc, o.methods.dmc));
  // An interrupted run's unfinished distances count too, an earlier run's not.
  const std::int64_t walker_steps =
      done.work.walker_steps(walker_steps_of(best, done.results), done.taken_up);
  print(summary_text(settings_text, walker_steps, done.seconds, done.workers, launch.ranks()) +
        resumed_text(done.taken_up, o.checkpoint));
  if (o.verbose)
    print(trial_report_text(done.finished));
  const std::string stopped =
      stopped_line(stop_signal(), stop_requested().load(), done.finished.size(), o.distances.size(),
                   launch.in_mpi_job());
  if (!stopped.empty())
    print(stopped + "\n" + resume_hint(o.checkpoint));
  // What the curve says, of a run that went to its end.
  CurveOutcome curve;
  if (stopped.empty()) {
    curve = report_curve(best, o.threads, run.outputs);
    if (curve.cancelled)
      print(stopped_line(stop_signal(), false, done.finished.size(), o.distances.size(),
                         launch.in_mpi_job()) +
            "; the curve's analysis not finished\n");
  }
  failed = !curve.written || failed;
  failed = !run.outputs.finish(rows, best, settings_text) || failed;
  if (const std::optional<std::string> why = standard_output_failure()) {
    say(*why);
    failed = true;
  }
  say_untrusted(best, curve.marked);
  return launch.agreed_status(exit_status(stop_signal(), failed, best, !curve.marked.empty()));
}
