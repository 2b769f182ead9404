#include "scan/read_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "curve/curve_analysis.h"
#include "curve/curve_csv.h"
#include "scan/curve_outputs.h"
#include "scan/curve_rows.h"
#include "scan/exit_status.h"
#include "scan/program.h"
#include "scan/scan_outputs.h"
#include "scan/standard_output.h"
#include "scan/table.h"

namespace {

std::optional<std::string> text_of(const std::string& path, std::string& why) {
  // Without the error's code a folder that cannot be searched throws
  // filesystem_error; the open below then says why in words.
  std::error_code unknown;
  if (std::filesystem::is_directory(path, unknown)) {
    why = "a folder, not a file";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The line of the DMC row whose energy is lowest, if the DMC rows do not
// span the minimum.
std::optional<int> minimum_not_spanned(const BondCurve& curve, const std::vector<int>& lines,
                                       std::string& why) {
  std::vector<CurveSample> samples;
  int lowest_line = lines.empty() ? 1 : lines.front();
  double lowest = 0;
  // An extrapolation's line stands for its time steps' rows.
  std::set<double> extrapolated;
  for (const CurvePoint& p : curve.points)
    if (p.method == "dmc0")
      extrapolated.insert(p.distance);
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    const CurvePoint& p = curve.points[i];
    const bool best = p.method == "dmc0" || (p.method == "dmc" && !extrapolated.count(p.distance));
    if (!best || !std::isfinite(p.energy) || !(p.error > 0))
      continue;
    if (samples.empty() || p.energy < lowest) {
      lowest = p.energy;
      lowest_line = lines[i];
    }
    samples.push_back({p.distance, p.energy, p.error});
  }
  bool any_dmc = std::any_of(curve.points.begin(), curve.points.end(),
                             [](const CurvePoint& p) { return p.method != "vmc"; });
  std::sort(samples.begin(), samples.end(),
            [](const CurveSample& a, const CurveSample& b) { return a.distance < b.distance; });
  if (!any_dmc || spans_minimum(samples))
    return std::nullopt;
  why = std::to_string(samples.size()) +
        " DMC points with errors, the lowest here: the analysis needs 4 around the "
        "minimum, one at least on each side";
  return lowest_line;
}

} // namespace

ReadRows read_rows(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = text_of(path, why);
  if (!text)
    return {std::nullopt, {}, path + ": cannot read: " + why};
  const CsvRead read = read_curve_csv(*text);
  if (!read.curve)
    return {std::nullopt,
            {},
            path + ":" + std::to_string(read.problem.line) + ": " + read.problem.message};
  if (const std::optional<int> line = minimum_not_spanned(*read.curve, read.lines, why))
    return {std::nullopt, {}, path + ":" + std::to_string(*line) + ": " + why};
  return {rows_of_curve(*read.curve), *read.curve, ""};
}

int run_from_file(const ScanOptions& o) {
  const ReadRows read = read_rows(o.read);
  if (!read.rows) {
    std::fprintf(stderr, "%s: %s\n", program_name, read.problem.c_str());
    return status_bad_option;
  }
  // An extrapolation's line stands for its time steps.
  const std::vector<Row> rows = best_rows(*read.rows);
  ScanOutputs outputs(o);
  if (const std::optional<std::string> why = outputs.check()) {
    std::fprintf(stderr, "%s: %s\n", program_name, why->c_str());
    return status_error;
  }
  const bool vmc = std::any_of(rows.begin(), rows.end(),
                               [](const Row& r) { return r.method == MethodName::vmc; });
  const bool dmc = std::any_of(rows.begin(), rows.end(),
                               [](const Row& r) { return r.method == MethodName::dmc; });
  const std::string settings = "rows of " + o.read;
  print(table_text(rows, vmc, dmc));
  print(settings + "\n");
  bool written = report_curve(rows, o.threads, outputs);
  written = outputs.write_csv_text(curve_csv_text(read.curve)) && written;
  written = outputs.write_plot(rows, settings) && written;
  if (const std::optional<std::string> why = standard_output_failure()) {
    std::fprintf(stderr, "%s: %s\n", program_name, why->c_str());
    written = false;
  }
  return written ? 0 : status_error;
}
