// The engine's settings for the options of the command line.
#pragma once

#include <cstdint>
#include <string>

#include "scan/options.h"
#include "tasks/task_settings.h"

ScanSettings scan_settings(const ScanOptions& options);

// The settings in one line, for under the table and the plot's small print.
std::string settings_line(const ScanOptions& options, const ScanSettings& settings);

// "1 replica", "4 replicas".
std::string counted(std::int64_t count, const std::string& thing);
