// The engine's settings for the options of the command line.
#pragma once

#include "qmc/settings.h"
#include "scan/options.h"

ScanSettings scan_settings(const ScanOptions& options);

// The settings in one line, for under the table and the plot's small print.
std::string settings_line(const ScanOptions& options, const ScanSettings& settings);
