#include "scan/exit_status.h"

#include <fmt/format.h>

#include <cstdio>

#include "scan/program.h"

#include "scan/distance_label.h"

std::string exit_status_help() {
  return "Exit status: 0 when every result can be trusted; 3 when the run finished but a "
         "result marked ! cannot be; 1 when a file or standard output could not be written, "
         "another run holds the checkpoint folder, or memory or threads ran out; 2 for a bad "
         "option (outputs that are one file, ranks given other settings) or more work than the "
         "program or the machine can hold; 128 + N when signal N (SIGINT, SIGTERM, SIGHUP) "
         "stopped it, with the finished rows kept. Under mpirun, a signal to mpirun gives its "
         "own status, 1.";
}

std::string untrusted_rows(std::span<const CurvePoint> rows) {
  std::vector<double> all;
  for (const CurvePoint& row : rows)
    all.push_back(row.distance);
  const int decimals = distance_decimals(all);
  std::string text;
  for (CurveMethod method : {CurveMethod::vmc, CurveMethod::dmc}) {
    std::string distances;
    for (const CurvePoint& row : rows)
      if (row.method == method && !row.trusted())
        distances += (distances.empty() ? "" : ", ") + distance_label(row.distance, decimals);
    if (!distances.empty())
      text += fmt::format("{}{} at {} \u00c5", text.empty() ? "" : "; ",
                          method == CurveMethod::vmc ? "VMC" : "DMC", distances);
  }
  return text;
}

int exit_status(int signal, bool failed, std::span<const CurvePoint> rows, bool marked_constants) {
  if (signal != 0)
    return signal_status(signal);
  if (failed)
    return status_error;
  return untrusted_rows(rows).empty() && !marked_constants ? 0 : status_untrusted;
}

void say_untrusted(std::span<const CurvePoint> rows, const std::string& marked) {
  std::string names = untrusted_rows(rows);
  if (!marked.empty())
    names += (names.empty() ? "" : "; ") + std::string("the curve's ") + marked;
  if (!names.empty())
    std::fprintf(stderr, "%s: cannot be trusted (! in the table, the reasons under it): %s\n",
                 program_name, names.c_str());
}
