#include "walk/comb.h"

// Tooth k at (u + k) W/N goes to the first walker whose cumulative weight
// passes it, or to the last.
void comb_copies(std::span<const double> weights, std::size_t count, double u,
                 std::vector<std::size_t>& copies) {
  const std::size_t n = weights.size();
  copies.resize(n);
  double total = 0;
  for (double w : weights)
    total += w;
  const double spacing = total / double(count);
  double cumulative = 0;
  std::size_t k = 0;
  double tooth = u * spacing;
  for (std::size_t p = 0; p + 1 < n; ++p) {
    const double limit = cumulative + weights[p];
    std::size_t c = 0;
    while (k < count && !(limit <= tooth)) {
      ++c;
      ++k;
      tooth = (u + double(k)) * spacing;
    }
    copies[p] = c;
    cumulative = limit;
  }
  if (n > 0)
    copies[n - 1] = count - k;
}

std::vector<std::size_t> comb(std::span<const double> weights, std::size_t count, double u) {
  std::vector<std::size_t> copies, parents;
  comb_copies(weights, count, u, copies);
  parents.reserve(count);
  for (std::size_t p = 0; p < copies.size(); ++p)
    parents.insert(parents.end(), copies[p], p);
  return parents;
}

void in_place_sources(std::span<const std::size_t> copies, std::vector<std::size_t>& source,
                      InPlaceScratch& scratch) {
  const std::size_t n = copies.size();
  source.resize(n);
  scratch.vacancies.clear();
  scratch.extras.clear();
  for (std::size_t w = 0; w < n; ++w) {
    source[w] = w;
    if (copies[w] == 0)
      scratch.vacancies.push_back(w);
    for (std::size_t extra = 1; extra < copies[w]; ++extra)
      scratch.extras.push_back(w);
  }
  for (std::size_t k = 0; k < scratch.vacancies.size(); ++k)
    source[scratch.vacancies[k]] = scratch.extras[k];
}
