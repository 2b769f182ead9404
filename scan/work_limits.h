// Work refused before it starts, with one line naming the option and its
// bound: more walker-steps than the program counts, or more memory than the
// machine has. Both come from the settings the walks run with: the tasks'
// own planned walker-steps, and what each running task holds
// (tasks/task_memory.h) beside every task's and distance's results. The
// counts each option takes alone are bounded where it is parsed.
#pragma once

#include <optional>
#include <string>

#include "scan/options.h"
#include "tasks/task_settings.h"

// The memory of this machine [bytes].
double machine_memory();

// What a scan of the settings holds at most [bytes], on its threads.
double memory_needed(const ScanSettings& settings);

// The walker-steps a scan of the settings takes at most, its
// optimisations' included.
double walker_steps_planned(const ScanSettings& settings);

// The line (without the program's name) that refuses the options on a
// machine of `memory` bytes; nothing if they can run.
std::optional<std::string> beyond_limits(const ScanOptions& options, double memory);
