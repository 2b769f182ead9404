// What h2qmc-scan says of its curve after the energies: the table "What
// the curve says" whenever the DMC points span the minimum, and the
// --analysis file.
#pragma once

#include <span>

#include "curve/curve_point.h"
#include "scan/scan_outputs.h"

// Prints the table and writes the analysis file if asked for, the
// bootstrap on threads threads; false, with a line on standard error, if
// that file could not be written or the curve could not be analysed for it.
bool report_curve(std::span<const CurvePoint> rows, int threads, ScanOutputs& outputs);
