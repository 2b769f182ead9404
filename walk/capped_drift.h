// The drift velocity v = grad ln psi capped near the nuclei, per electron,
// as C. J. Umrigar, M. P. Nightingale and K. J. Runge, J. Chem. Phys. 99,
// 2865 (1993), Eq. (33):
//   vbar = v (-1 + sqrt(1 + 2 a v^2 t)) / (a v^2 t) = v 2 / (1 + sqrt(1 + 2 a v^2 t)),
// t = hbm tau [Angstrom^2], the variance of a move per coordinate, with the
// position-dependent a of their Eq. (35),
//   a = (1 + cos theta)/2 + Z^2 r^2 / (10 (4 + Z^2 r^2)),
// r the distance to the nearer proton in bohr (Z = 1), theta the angle
// between v and the electron's position from that proton. vbar = v for
// small t v^2, and |vbar t| stays below sqrt(2 t / a) where v diverges.
// The second form has no cancellation at small a v^2 t and no branch.
// Taken position-dependent, not constant: far from a nucleus (a -> 0.6 to
// 1.1) it cuts the drift where the trial function's cusps and tails make v
// large, and on the way into a nucleus (theta = pi, a -> 0) it leaves the
// drift that the cusp makes finite alone, which is what lowers the
// time-step error of all-electron moves in that paper.
//
// A moving nucleus (model/walker_batch.h) drifts by its v uncapped: the
// cap is made for the electrons' cusps at the nuclei, and r and theta are
// then taken from the nearer nucleus where it stands.
#pragma once

#include <array>
#include <cmath>

using Velocity = std::array<double, 6>; //!< per coordinate, electron 1 then 2 [1/Angstrom]

struct CappedDrift {
  Velocity velocity; //!< vbar
  double ratio;      //!< |vbar| / |v| of the whole walker, 1 for v = 0
};

namespace drift_cap {
namespace {

// The factor |vbar|/|v| of one electron with velocity v at r = (rx, ry,
// rz) from the nearer nucleus.
[[gnu::always_inline]] inline double factor_from(double rx, double ry, double rz,
                                                 const double (&v)[3], double inverse_bohr,
                                                 double diffusion_variance) {
  const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
  const double along = rx * v[0] + ry * v[1] + rz * v[2];
  // At the proton itself theta is taken as pi: the drift points into it.
  const double rv = r * std::sqrt(v2);
  const double cosine = rv > 0 ? along / rv : -1.0;
  const double zr2 = (r * inverse_bohr) * (r * inverse_bohr);
  const double a = 0.5 * (1.0 + cosine) + zr2 / (10.0 * (4.0 + zr2));
  const double factor = 2.0 / (1.0 + std::sqrt(1.0 + 2.0 * (a * v2 * diffusion_variance)));
  return v2 > 0 ? factor : 1.0;
}

// The same at x, the protons at z = -half_distance and +half_distance.
[[gnu::always_inline]] inline double electron_factor(const double (&x)[3], const double (&v)[3],
                                                     double half_distance, double inverse_bohr,
                                                     double diffusion_variance) {
  const double z0 = x[2] < 0 ? -half_distance : half_distance;
  return factor_from(x[0], x[1], x[2] - z0, v, inverse_bohr, diffusion_variance);
}

// The same with the nuclei at a and b.
[[gnu::always_inline]] inline double electron_factor(const double (&x)[3], const double (&v)[3],
                                                     const double (&a)[3], const double (&b)[3],
                                                     double inverse_bohr,
                                                     double diffusion_variance) {
  const double da[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
  const double db[3] = {x[0] - b[0], x[1] - b[1], x[2] - b[2]};
  const bool nearer_a = da[0] * da[0] + da[1] * da[1] + da[2] * da[2] <=
                        db[0] * db[0] + db[1] * db[1] + db[2] * db[2];
  const double rx = nearer_a ? da[0] : db[0], ry = nearer_a ? da[1] : db[1],
               rz = nearer_a ? da[2] : db[2];
  return factor_from(rx, ry, rz, v, inverse_bohr, diffusion_variance);
}

} // namespace
} // namespace drift_cap

// One walker's capped drift: shalf half the proton distance, bohr hbm/e2,
// diffusion_variance hbm tau [Angstrom^2].
CappedDrift capped_drift(const std::array<double, 6>& position, const Velocity& v, double shalf,
                         double bohr, double diffusion_variance);
