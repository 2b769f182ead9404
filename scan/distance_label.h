// Distances as the table, its notes and the messages print them: with two
// decimals, or as many more as it takes to show each one's first four
// significant digits (0.7414, 1.0e-9 Angstrom as 0.0000000010) and to tell
// apart distances that fewer would print alike (0.74 and 0.740001 as
// 0.740000 and 0.740001).
#pragma once

#include <span>
#include <string>

// The decimals that show every one of the distances [Angstrom] and tell
// them apart, at least two; distances that still print alike at seven significant digits
// (as the CSV file writes them) are one distance there too.
int distance_decimals(std::span<const double> distances);

std::string distance_label(double distance, int decimals);
