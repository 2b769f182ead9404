// The table h2qmc-scan prints on standard output: one row per distance
// with E_VMC and E_DMC, each with its error, the exact energy and how many
// errors DMC lies from it, in eV of CODATA 2018 and Angstrom, as the line
// under it says. A '!' marks a number that cannot be trusted, a '*' a DMC
// error that a limit kept above the target asked for, with the reasons
// below the table; then the settings and what the run took. Each column
// is as wide as its widest entry, so that none ever touches the next; an
// error shows two significant digits, and distances as many decimals as
// tell them apart. No line is wider than terminal_columns.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "curve/curve_point.h"

std::string table_text(std::span<const CurvePoint> points, bool vmc, bool dmc);

// The line under the table's rows that says their units.
std::string units_line();

// The settings line, then the walker-steps, seconds and threads.
std::string summary_text(const std::string& settings, std::int64_t walker_steps, double seconds,
                         int threads, int ranks = 1);
