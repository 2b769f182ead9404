// What fixes a scan's results, in named parts: what a resume must share
// with the run it resumes, and every rank of an MPI job with rank 0, each
// part named for the line that says which differs. Not the threads: any
// number gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tasks/task_settings.h"

struct SettingsPart {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<SettingsPart> settings_parts(const ScanSettings& settings);
