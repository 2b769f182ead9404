// How h2qmc-scan ends, as --help and the README list it, and the line on
// standard error that names the results that cannot be trusted.
#pragma once

#include <span>
#include <string>

#include "curve/curve_point.h"

inline constexpr int status_error = 1;      //!< a file, the memory or the threads failed
inline constexpr int status_bad_option = 2; //!< before anything is computed
inline constexpr int status_untrusted = 3;  //!< finished, but a result is marked '!'

// Stopped by a signal, as shells report a program it ended.
constexpr int signal_status(int signal) {
  return 128 + signal;
}

// The statuses in a few sentences, for --help.
std::string exit_status_help();

// "VMC at 2.60 A; DMC at 0.60, 0.74 A": the rows marked '!', by method;
// empty if there are none.
std::string untrusted_rows(std::span<const CurvePoint> rows);

// A signal first (128 + its number), then a failure, then untrusted rows
// or constants of the curve marked '!'.
int exit_status(int signal, bool failed, std::span<const CurvePoint> rows,
                bool marked_constants = false);

// The line on standard error that names the rows and the curve's constants
// marked '!' (marked: "D_e, G_14"), if there are any.
void say_untrusted(std::span<const CurvePoint> rows, const std::string& marked);
