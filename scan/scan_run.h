// The scan's tasks run for the command: over the threads or the ranks, the
// progress on a terminal, the tasks from the checkpoint folder, the CSV
// file written again after each distance, a Ctrl-C or a failed write
// stopping the run with its finished distances kept.
#pragma once

#include <vector>

#include "scan/launch.h"
#include "scan/options.h"
#include "scan/prepared_run.h"
#include "scan/work_done.h"
#include "tasks/results.h"

struct ScanRun {
  std::vector<DistanceResult> results;  //!< every distance, in order; unfinished ones incomplete
  std::vector<DistanceResult> finished; //!< those that finished, in order
  double seconds = 0;                   //!< from the first task's start
  int workers = 1;                      //!< the threads that ran tasks, over the ranks
  bool failed = false;                  //!< a checkpoint could not be saved (said by rank 0)
  WorkDone work;                        //!< the walker-steps the progress counted
  std::int64_t taken_up = 0;            //!< those a checkpoint folder's states brought
};

ScanRun run_scan_tasks(const ScanOptions& options, PreparedRun& run, const Launch& launch);
