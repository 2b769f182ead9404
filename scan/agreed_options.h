// The options a run goes by, the same on every rank of an MPI job: parsed
// on each, then, before anything else, each rank's settings compared with
// rank 0's, so that no job mixes results of different settings.
#pragma once

#include <variant>
#include <vector>

#include "checkpoint/settings_parts.h"
#include "scan/launch.h"
#include "scan/options.h"

// What fixes a run's results, part by part: the engine's settings, and
// the files that rows come from or tasks are kept in.
std::vector<SettingsPart> run_parts(const ScanOptions& options);

// The options every rank runs with; or the exit status, once rank 0 has
// given the help or said why not: a bad option on any rank, or a rank
// whose settings are not rank 0's (status 2). On every rank at once.
std::variant<ScanOptions, int> agreed_options(int argc, char** argv, const Launch& launch);
