#include "scan/read_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "curve/curve_analysis.h"
#include "curve/curve_csv.h"
#include "curve/curve_report.h"
#include "reference/exact_curve.h"
#include "scan/curve_outputs.h"
#include "scan/exit_status.h"
#include "scan/interrupt.h"
#include "scan/program.h"
#include "scan/scan_outputs.h"
#include "scan/standard_output.h"
#include "scan/table.h"
#include "scan/work_limits.h"

namespace {

// A text copy of the file and its parse take some ten times its size.
constexpr double memory_per_byte = 10;

std::string reason(int error) {
  return error == EISDIR ? "a folder, not a file" : std::strerror(error);
}

// At most `most` bytes of the file; more, or an error, is said in why.
std::optional<std::string> text_of(const std::string& path, std::size_t most, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = "cannot read: " + reason(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    why = "cannot read: " + reason(EISDIR);
    return std::nullopt;
  }
  // A FIFO is read as it comes: blocking from here on.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string text;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      why = "cannot read: " + reason(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0)
      break;
    if (text.size() + std::size_t(got) > most) {
      why = "more than " + std::to_string(most >> 20) +
            " MiB, larger than a scan's CSV file can be; not read";
      ::close(fd);
      return std::nullopt;
    }
    text.append(block, std::size_t(got));
  }
  ::close(fd);
  return text;
}

// The bound on a file's size: the sane one, or what this machine's memory allows.
std::size_t read_bound(std::size_t most) {
  const double memory = machine_memory();
  if (memory > 0)
    most = std::min(most, std::size_t(memory / memory_per_byte));
  return most;
}

// Why the analysis asked for cannot be made from the points, with the line
// of the point that it is about; nothing if it can.
std::optional<std::string> analysis_impossible(const ReadPoints& read,
                                               const std::vector<CurvePoint>& best) {
  const std::optional<AnalysisRefusal> refusal = analysis_refusal(dmc_samples(best));
  if (!refusal)
    return std::nullopt;
  int line = read.lines.empty() ? 1 : read.lines.front();
  for (std::size_t i = 0; i < read.points->size(); ++i) {
    const CurvePoint& p = (*read.points)[i];
    if (p.method != CurveMethod::vmc && std::fabs(p.distance_bohr() - refusal->distance) < 1e-9) {
      line = read.lines[i];
      break;
    }
  }
  return std::to_string(line) + ": " + refusal->why;
}

} // namespace

ReadPoints read_points(const std::string& path, std::size_t most_bytes) {
  std::string why;
  const std::optional<std::string> text = text_of(path, most_bytes, why);
  if (!text)
    return {std::nullopt, {}, false, path + ": " + why};
  CsvRead read = read_curve_csv(*text);
  if (!read.points)
    return {std::nullopt,
            {},
            false,
            path + ":" + std::to_string(read.problem.line) + ": " + read.problem.message};
  // As a run fills it, whatever the file holds.
  for (CurvePoint& p : *read.points)
    p.exact = exact_energy_hartree(p.distance).value_or(CurvePoint::none);
  return {std::move(read.points), std::move(read.lines), read.converted, ""};
}

int run_from_file(const ScanOptions& o) {
  const ReadPoints read = read_points(o.read, read_bound(most_read_bytes));
  if (!read.points) {
    std::fprintf(stderr, "%s: %s\n", program_name, read.problem.c_str());
    return status_bad_option;
  }
  // An extrapolation's line stands for its time steps.
  const std::vector<CurvePoint> points = best_points(*read.points);
  if (!o.analysis.empty())
    if (const std::optional<std::string> why = analysis_impossible(read, points)) {
      std::fprintf(stderr, "%s: %s:%s\n", program_name, o.read.c_str(), why->c_str());
      return status_bad_option;
    }
  ScanOutputs outputs(o);
  if (const std::optional<std::string> why = outputs.check()) {
    std::fprintf(stderr, "%s: %s\n", program_name, why->c_str());
    return status_error;
  }
  const bool vmc = std::any_of(points.begin(), points.end(),
                               [](const CurvePoint& p) { return p.method == CurveMethod::vmc; });
  const bool dmc = std::any_of(points.begin(), points.end(),
                               [](const CurvePoint& p) { return p.method == CurveMethod::dmc; });
  std::string settings = "rows of " + o.read;
  if (read.converted)
    settings += ", converted from the program's own eV and Angstrom";
  print(table_text(points, vmc, dmc));
  print(settings + "\n");
  const CurveOutcome curve = report_curve(points, o.threads, outputs);
  bool written = curve.written;
  written = outputs.write_csv_text(curve_csv_text(*read.points)) && written;
  written = outputs.write_plot(points, settings) && written;
  if (curve.cancelled)
    print("interrupted by SIG" + std::string(sigabbrev_np(stop_signal())) +
          ": the curve's analysis not finished\n");
  if (const std::optional<std::string> why = standard_output_failure()) {
    std::fprintf(stderr, "%s: %s\n", program_name, why->c_str());
    written = false;
  }
  say_untrusted(points, curve.marked);
  return exit_status(stop_signal(), !written, points, !curve.marked.empty());
}
