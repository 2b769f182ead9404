// Population control by a comb: N walkers drawn from the weighted ones
// with one uniform number, at the points (u + k) W/N of the cumulative
// weight, so that a walker of weight w has w N/W copies on average and
// never more than one more or less than that. Parents stay in order, and
// the population stays exactly N.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// How many of count new walkers each walker is the parent of; weights
// positive, u in [0, 1); copies is resized.
void comb_copies(std::span<const double> weights, std::size_t count, double u,
                 std::vector<std::size_t>& copies);

// The parent of each of count new walkers, in order.
std::vector<std::size_t> comb(std::span<const double> weights, std::size_t count, double u);

// Where each of the N walkers after the comb comes from, in place, from
// each walker's copies (as many walkers as places): a walker the comb
// keeps stays in its own place, and its extra copies fill, in order, the
// places of the walkers it drops. source[i] == i wherever a walker stays,
// so only the few dropped places are written over, and no place that is
// read is written. source and the scratch are resized.
struct InPlaceScratch {
  std::vector<std::size_t> vacancies, extras;
};
void in_place_sources(std::span<const std::size_t> copies, std::vector<std::size_t>& source,
                      InPlaceScratch& scratch);
