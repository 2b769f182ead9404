// The covalent-ionic trial function at one walker as it was first written:
// one straightforward block in double, its formulas in the order of
// model/covalent_ionic_trial.h, with no batch, no factors and the standard
// library's exp and log. The batch and its factors are checked against it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "model/covalent_ionic_trial.h"

namespace reference {

using Vector = std::array<double, 3>;
using Position = std::array<double, 6>;

struct Point {
  double log_psi, local_energy;
  std::array<double, 6> gradient;
  double energy_scale; //!< |kinetic| + |potential| terms summed: E_L's rounding is relative to it
};

inline double dot(const Vector& a, const Vector& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Point covalent_ionic(const Molecule& m, const CovalentIonicParameters& p,
                            const Position& w) {
  const double h = m.half_distance(), bohr = m.bohr();
  Vector d[2][2];
  double r[2][2];
  const double z[2] = {-h, h};
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      d[i][a] = {w[3 * i], w[3 * i + 1], w[3 * i + 2] - z[a]};
      r[i][a] = std::sqrt(dot(d[i][a], d[i][a]));
    }
  const Vector d12 = {w[0] - w[3], w[1] - w[4], w[2] - w[5]};
  const double r12 = std::sqrt(dot(d12, d12));

  double exponent[2][2], scaled[2][2], shift[2];
  for (int i = 0; i < 2; ++i) {
    for (int a = 0; a < 2; ++a)
      exponent[i][a] = -p.zeta * r[i][a] * r[i][a] / (r[i][a] + p.core);
    shift[i] = std::max(exponent[i][0], exponent[i][1]);
    for (int a = 0; a < 2; ++a)
      scaled[i][a] = std::exp(exponent[i][a] - shift[i]);
  }
  const auto& c = scaled;
  const double lambda = p.ionic_weight;
  double coefficient[2][2];
  coefficient[0][0] = c[1][1] + lambda * c[1][0];
  coefficient[0][1] = c[1][0] + lambda * c[1][1];
  coefficient[1][0] = c[0][1] + lambda * c[0][0];
  coefficient[1][1] = c[0][0] + lambda * c[0][1];
  const double sum = c[0][0] * coefficient[0][0] + c[0][1] * coefficient[0][1];

  Point point{};
  auto& gradient = point.gradient;
  double laplacian = 0, kinetic_scale = 0;
  for (int i = 0; i < 2; ++i) {
    Vector g{};
    double second = 0;
    for (int a = 0; a < 2; ++a) {
      const double t = 1.0 / (r[i][a] + p.core);
      const double slope_over_r = -p.zeta * (r[i][a] + 2.0 * p.core) * t * t;
      const double weight = c[i][a] * coefficient[i][a] / sum;
      for (int k = 0; k < 3; ++k)
        g[k] += weight * slope_over_r * d[i][a][k];
      const double s = weight * (-2.0 * p.zeta * p.core * p.core * t * t * t + 2.0 * slope_over_r +
                                 slope_over_r * slope_over_r * r[i][a] * r[i][a]);
      second += s;
      kinetic_scale += std::fabs(s);
    }
    for (int k = 0; k < 3; ++k)
      gradient[3 * i + k] = g[k];
    laplacian += second - dot(g, g);
    kinetic_scale += dot(g, g);
  }
  const double cusp = 1.0 / bohr - p.eta;
  double sum_u = 0;
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      const double t = 1.0 / (1.0 + p.delta * r[i][a]);
      sum_u += -p.eta * r[i][a] - cusp * r[i][a] * t;
      const double slope = -p.eta - cusp * t * t;
      for (int k = 0; k < 3; ++k)
        gradient[3 * i + k] += slope / r[i][a] * d[i][a][k];
      const double l = 2.0 * cusp * p.delta * t * t * t + 2.0 * slope / r[i][a];
      laplacian += l;
      kinetic_scale += std::fabs(l);
    }
  const double alpha = 2.0 * bohr;
  const double t12 = 1.0 / (1.0 + p.beta * r12);
  const double w12 = r12 * t12 / alpha, w_slope = t12 * t12 / alpha;
  for (int k = 0; k < 3; ++k) {
    gradient[k] += w_slope / r12 * d12[k];
    gradient[3 + k] -= w_slope / r12 * d12[k];
  }
  const double l12 = 2.0 * (-2.0 * p.beta * t12 * t12 * t12 / alpha + 2.0 * w_slope / r12);
  laplacian += l12;
  kinetic_scale += std::fabs(l12);
  double flat[2][2], flat_slope[2][2], flat_laplacian[2][2];
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      const double t = 1.0 / (bohr + r[i][a]), x = r[i][a] * t;
      flat[i][a] = x * x;
      flat_slope[i][a] = 2.0 * bohr * t * t * t;
      flat_laplacian[i][a] = 6.0 * bohr * bohr * t * t * t * t;
    }
  const double pair = p.pair * (flat[0][0] * flat[1][0] + flat[0][1] * flat[1][1]);
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      for (int k = 0; k < 3; ++k)
        gradient[3 * i + k] += p.pair * flat_slope[i][a] * d[i][a][k] * flat[1 - i][a];
      const double l = p.pair * flat_laplacian[i][a] * flat[1 - i][a];
      laplacian += l;
      kinetic_scale += std::fabs(l);
    }
  double gradient_squared = 0;
  for (double g : gradient)
    gradient_squared += g * g;
  const double attraction = 1.0 / r[0][0] + 1.0 / r[0][1] + 1.0 / r[1][0] + 1.0 / r[1][1];
  const double potential = m.e2 * (-attraction + 1.0 / r12 + 1.0 / m.distance);
  point.log_psi = std::log(sum) + shift[0] + shift[1] + sum_u + w12 + pair;
  point.local_energy = -0.5 * m.hbm * (laplacian + gradient_squared) + potential;
  point.energy_scale = 0.5 * m.hbm * (kinetic_scale + gradient_squared) +
                       m.e2 * (attraction + 1.0 / r12 + 1.0 / m.distance);
  return point;
}

} // namespace reference
