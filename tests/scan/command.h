// What the tests of h2qmc-scan as a command share: a private folder for
// its files, their texts and lines, and a short run's arguments.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temporary_folder.h"

namespace command_testing {

namespace fs = std::filesystem;
using testing_support::text_of;
using testing_support::write_text;

inline std::vector<std::string> with(std::vector<std::string> arguments,
                                     const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The lines of text that start with start.
inline std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(text))
    if (line.rfind(start, 0) == 0)
      found.push_back(line);
  return found;
}

// Whether the text is a CSV file of a scan written whole: the header line
// given, then at least one row of a method, every line ended; the number
// of distances in it, if asked for.
inline bool whole_csv(const std::string& text, const std::string& header,
                      std::size_t* distances = nullptr) {
  const std::vector<std::string> lines = lines_of(text);
  if (text.empty() || text.back() != '\n' || lines.size() < 2 || lines[0] != header)
    return false;
  std::vector<std::string> seen;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t comma = lines[i].find(',');
    if (lines[i].find(",vmc,") != comma && lines[i].find(",dmc,") != comma)
      return false;
    if (seen.empty() || seen.back() != lines[i].substr(0, comma))
      seen.push_back(lines[i].substr(0, comma));
  }
  if (distances != nullptr)
    *distances = seen.size();
  return true;
}

using Command = testing_support::TemporaryFolder;

} // namespace command_testing
