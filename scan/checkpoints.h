// The checkpoint folder of a run, opened on every rank alike: rank 0 first,
// making the folder or checking it against the run, then the others, which
// only read it. A folder that cannot be used gives one line naming the
// file and why, with status 2 (1 when it cannot be written at all).
#pragma once

#include <memory>
#include <optional>

#include "checkpoint/checkpoint_folder.h"
#include "scan/launch.h"
#include "scan/options.h"

// Null without --checkpoint, or with failure set, the same on every rank.
std::unique_ptr<CheckpointFolder> open_checkpoints(const ScanOptions& options,
                                                   const ScanSettings& settings,
                                                   const Launch& launch,
                                                   std::optional<LaunchFailure>& failure);
