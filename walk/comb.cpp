#include "walk/comb.h"

std::vector<std::size_t> comb(std::span<const double> weights, std::size_t count, double u) {
  double total = 0;
  for (double w : weights)
    total += w;
  std::vector<std::size_t> parents;
  parents.reserve(count);
  const double spacing = total / double(count);
  double cumulative = 0;
  std::size_t parent = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double tooth = (u + double(k)) * spacing;
    while (parent + 1 < weights.size() && cumulative + weights[parent] <= tooth)
      cumulative += weights[parent++];
    parents.push_back(parent);
  }
  return parents;
}
