// Distances as the table, its notes and the messages print them: with two
// decimals, or with as many more as it takes to tell apart distances that
// two would print alike (0.74 and 0.740001 as 0.740000 and 0.740001).
#pragma once

#include <span>
#include <string>

// The decimals that tell every one of the distances apart [Angstrom], at
// least two; distances that still print alike at seven significant digits
// (as the CSV file writes them) are one distance there too.
int distance_decimals(std::span<const double> distances);

std::string distance_label(double distance, int decimals);
