// What a run is given once everything has been tried before any work, on
// every rank alike: outputs that would destroy each other, the work
// limits, every output file, the threads, the checkpoint folder. A run
// that cannot go on ends here with one line and its status.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "checkpoint/checkpoint_folder.h"
#include "scan/launch.h"
#include "scan/options.h"
#include "scan/scan_outputs.h"
#include "tasks/task_settings.h"

struct PreparedRun {
  ScanSettings settings;
  ScanOutputs outputs;
  std::unique_ptr<CheckpointFolder> checkpoints; //!< null without --checkpoint
};

// The outputs that would destroy each other, their rows or the
// checkpoints, said by rank 0: status 2. Nothing when none do.
std::optional<int> clashing_outputs(const ScanOptions& options, const Launch& launch);

// The run prepared, or the status it ends with once rank 0 has said why.
std::variant<PreparedRun, int> prepare_run(const ScanOptions& options, const Launch& launch);
