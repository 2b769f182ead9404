#include "scan/scan_command.h"

#include <variant>

#include "scan/agreed_options.h"
#include "scan/interrupt.h"
#include "scan/prepared_run.h"
#include "scan/read_run.h"
#include "scan/run_report.h"
#include "scan/scan_run.h"

int run_command(int argc, char** argv, const Launch& launch) {
  const std::variant<ScanOptions, int> agreed = agreed_options(argc, argv, launch);
  if (const int* status = std::get_if<int>(&agreed))
    return *status;
  const ScanOptions& o = std::get<ScanOptions>(agreed);
  if (const std::optional<int> status = clashing_outputs(o, launch))
    return *status;
  // From here a signal stops the run (or the analysis of a file read);
  // before it starts, it stops it at once.
  catch_stop_signals();
  if (!o.read.empty())
    return launch.agreed_status(launch.writes_output() ? run_from_file(o) : 0);
  std::variant<PreparedRun, int> prepared = prepare_run(o, launch);
  if (const int* status = std::get_if<int>(&prepared))
    return *status;
  PreparedRun& run = std::get<PreparedRun>(prepared);
  const ScanRun done = run_scan_tasks(o, run, launch);
  return report_run(o, run, done, launch);
}
