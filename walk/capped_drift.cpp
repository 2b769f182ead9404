#include "walk/capped_drift.h"

#include <cmath>

namespace {

// Below this a v^2 t the series of the cap, 1 - x/2, is exact in double.
constexpr double series_limit = 1e-8;

double cap_factor(double a, double speed_squared, double diffusion_variance) {
  const double x = a * speed_squared * diffusion_variance;
  if (x < series_limit)
    return 1.0 - 0.5 * x;
  return (std::sqrt(1.0 + 2.0 * x) - 1.0) / x;
}

} // namespace

CappedDrift capped_drift(const Walker& position, const Velocity& v, double shalf, double bohr,
                         double diffusion_variance) {
  CappedDrift capped{v, 1.0};
  double speed_squared = 0, capped_squared = 0;
  for (int e = 0; e < 6; e += 3) {
    const double vx = v[e], vy = v[e + 1], vz = v[e + 2];
    const double v2 = vx * vx + vy * vy + vz * vz;
    if (v2 == 0)
      continue;
    // The protons stand at z = -shalf and +shalf.
    const double z0 = position[e + 2] < 0 ? -shalf : shalf;
    const double rx = position[e], ry = position[e + 1], rz = position[e + 2] - z0;
    const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
    const double cosine = r > 0 ? (rx * vx + ry * vy + rz * vz) / (r * std::sqrt(v2)) : -1.0;
    const double zr2 = (r / bohr) * (r / bohr);
    const double a = 0.5 * (1.0 + cosine) + zr2 / (10.0 * (4.0 + zr2));
    const double factor = cap_factor(a, v2, diffusion_variance);
    for (int k = e; k < e + 3; ++k)
      capped.velocity[k] = factor * v[k];
    speed_squared += v2;
    capped_squared += factor * factor * v2;
  }
  if (speed_squared > 0)
    capped.ratio = std::sqrt(capped_squared / speed_squared);
  return capped;
}
