#include "scan/prepared_run.h"

#include "scan/checkpoints.h"
#include "scan/curve_outputs.h"
#include "scan/exit_status.h"
#include "scan/resources.h"
#include "scan/scan_settings.h"
#include "scan/standard_output.h"
#include "scan/work_limits.h"
#include "tasks/scan.h"

namespace {

// Whether every rank may go on; rank 0 says why not.
bool all_ready(const Launch& launch, const std::optional<std::string>& why) {
  if (why && launch.writes_output())
    say(*why);
  return launch.all(!why);
}

} // namespace

std::optional<int> clashing_outputs(const ScanOptions& o, const Launch& launch) {
  if (all_ready(launch, launch.writes_output() ? ScanOutputs(o).clash() : std::nullopt))
    return std::nullopt;
  return status_bad_option;
}

std::variant<PreparedRun, int> prepare_run(const ScanOptions& o, const Launch& launch) {
  if (!all_ready(launch, beyond_limits(o, machine_memory())))
    return status_bad_option;
  if (!all_ready(launch, analysis_refused(o)))
    return status_bad_option;
  PreparedRun run{scan_settings(o), ScanOutputs(o), nullptr};
  if (!all_ready(launch, launch.writes_output() ? run.outputs.check() : std::nullopt))
    return status_error;
  if (!all_ready(launch, threads_refused(scan_threads(run.settings))))
    return status_error;
  std::optional<LaunchFailure> failure;
  run.checkpoints = open_checkpoints(o, run.settings, launch, failure);
  if (failure) {
    if (launch.writes_output())
      say(failure->message);
    return failure->status;
  }
  return run;
}
