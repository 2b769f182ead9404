// Population control by a comb: N walkers drawn from the weighted ones
// with one uniform number, at the points (u + k) W/N of the cumulative
// weight, so that a walker of weight w has w N/W copies on average and
// never more than one more or less than that. Parents stay in order, and
// the population stays exactly N.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The parent of each of count new walkers; weights positive, u in [0, 1).
std::vector<std::size_t> comb(std::span<const double> weights, std::size_t count, double u);
