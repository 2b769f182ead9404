// What h2qmc-scan says of its curve after the energies: the table "What
// the curve says" where the DMC points can give the curve's constants, or
// why they cannot, and the --analysis file. The bootstrap stops at a stop
// signal (scan/interrupt.h), as the walks do.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "curve/curve_point.h"
#include "scan/options.h"
#include "scan/scan_outputs.h"

struct CurveOutcome {
  bool written = true;    //!< false, said on standard error, when the analysis file is not
  bool cancelled = false; //!< a stop signal ended the analysis: nothing printed or written
  std::string marked;     //!< the constants marked '!': "D_e, G_14"; empty if none
};

// Prints the table (or why there is none) and writes the analysis file if
// asked for, the bootstrap on threads threads.
CurveOutcome report_curve(std::span<const CurvePoint> rows, int threads, ScanOutputs& outputs);

// Why --analysis cannot be made from the options' distances, before any
// work: the line to say (a bad option), or nothing.
std::optional<std::string> analysis_refused(const ScanOptions& options);
