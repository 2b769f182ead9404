// "What the curve says": the constants of the DMC curve, each with the
// bootstrap's error, the fit's own error on this grid beside it, the same
// analysis of the exact curve, and how many of the two errors together (σ)
// the value lies from it, as a table for standard output; a '*' marks a
// constant whose error is largely the fit's own, a '!' one that cannot be
// taken as it stands, with the reasons and what the whole curve says below
// the table.
#pragma once

#include <cstddef>
#include <string>

#include "curve/curve_report.h"

// points: the DMC points analysed; untrusted: of them, those marked !.
std::string curve_says_text(const CurveReport& report, std::size_t points, std::size_t untrusted);

// Why the curve was not analysed, for under the table.
std::string no_analysis_text(const std::string& why);
