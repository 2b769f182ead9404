// h2qmc-scan --read FILE: the points of an earlier --csv file instead of a
// run, then the table, the plot, the analysis and any CSV from them at once.
// Any file the program wrote is drawn and tabulated: two distances, an
// --extrapolate file, a VMC-only one, one written before the literature's
// units (converted, and said so). The curve is analysed where its DMC
// points can give its constants, and where they cannot that is said; with
// --analysis it is then bad input. Bad input (no such file, one larger than
// a scan's CSV file can be, not a scan's CSV, a non-number, a negative
// error, a repeated distance) gives one line naming the file and line,
// status 2, and nothing else; points marked '!' give status 3.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "curve/curve_point.h"
#include "scan/options.h"

// The most a file may hold: a scan's CSV file of 10,000 distances, each
// with VMC, three time steps and their line, takes some 25 MB.
inline constexpr std::size_t most_read_bytes = std::size_t(64) << 20;

struct ReadPoints {
  std::optional<std::vector<CurvePoint>> points;
  std::vector<int> lines; //!< where each point starts in the file
  bool converted = false; //!< from the program's own units
  std::string problem;    //!< "FILE:LINE: why" when points is empty
};

// At most `most_bytes` of the file.
ReadPoints read_points(const std::string& path, std::size_t most_bytes = most_read_bytes);

// The whole command with --read; its exit status.
int run_from_file(const ScanOptions& options);
