#include "walk/capped_drift.h"

CappedDrift capped_drift(const std::array<double, 6>& position, const Velocity& v, double shalf,
                         double bohr, double diffusion_variance) {
  CappedDrift capped{v, 1.0};
  double speed_squared = 0, capped_squared = 0;
  for (int e = 0; e < 6; e += 3) {
    const double x[3] = {position[e], position[e + 1], position[e + 2]};
    const double u[3] = {v[e], v[e + 1], v[e + 2]};
    const double factor = drift_cap::electron_factor(x, u, shalf, 1.0 / bohr, diffusion_variance);
    const double v2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    for (int k = e; k < e + 3; ++k)
      capped.velocity[k] = factor * v[k];
    speed_squared += v2;
    capped_squared += factor * factor * v2;
  }
  if (speed_squared > 0)
    capped.ratio = std::sqrt(capped_squared / speed_squared);
  return capped;
}
