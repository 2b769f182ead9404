#include "wavefn/geometry.h"

#include <cmath>

#include "run/params.h"

namespace {

// The sum of squares in double, in this order, one rounding at the end.
float dist(float a, float b, float c) {
  return float(std::sqrt((double(a) * a + double(b) * b) + double(c) * c));
}

} // namespace

Radii radii(const Walker& walker) {
  const auto [x1, y1, z1, x2, y2, z2] = walker;
  const float shalf = pcalc.shalf;
  Radii d{x1, x2, y1, y2, z1, z2, 0, 0, 0, 0, 0};
  // Each difference is a float, rounded before it is squared.
  d.r1l = dist(x1, y1, z1 + shalf);
  d.r1r = dist(x1, y1, z1 - shalf);
  d.r2l = dist(x2, y2, z2 + shalf);
  d.r2r = dist(x2, y2, z2 - shalf);
  d.r12 = dist(x1 - x2, y1 - y2, z1 - z2);
  return d;
}
