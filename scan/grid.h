// An even grid of proton distances.
#pragma once

#include <vector>

// points >= 2 distances from first to last, both included.
inline std::vector<double> even_grid(double first, double last, int points) {
  std::vector<double> grid(points);
  for (int i = 0; i < points; ++i)
    grid[i] = first + (last - first) * i / (points - 1);
  return grid;
}
