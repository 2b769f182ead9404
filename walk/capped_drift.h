// The drift velocity v = grad ln psi capped near the nuclei, per electron,
// as C. J. Umrigar, M. P. Nightingale and K. J. Runge, J. Chem. Phys. 99,
// 2865 (1993), Eq. (33):
//   vbar = v (-1 + sqrt(1 + 2 a v^2 t)) / (a v^2 t),  t = hbm tau [Angstrom^2], the variance of a
//   move per coordinate,
// with the position-dependent a of their Eq. (35),
//   a = (1 + cos theta)/2 + Z^2 r^2 / (10 (4 + Z^2 r^2)),
// r the distance to the nearer proton in bohr (Z = 1), theta the angle
// between v and the electron's position from that proton. vbar = v for
// small t v^2, and |vbar t| stays below sqrt(2 t / a) where v diverges.
// Taken position-dependent, not constant: far from a nucleus (a -> 0.6 to
// 1.1) it cuts the drift where the trial function's cusps and tails make v
// large, and on the way into a nucleus (theta = pi, a -> 0) it leaves the
// drift that the cusp makes finite alone, which is what lowers the
// time-step error of all-electron moves in that paper.
#pragma once

#include <array>

#include "model/trial_wave_function.h"

using Velocity = Gradient; //!< per coordinate, walker order [1/Angstrom]

struct CappedDrift {
  Velocity velocity; //!< vbar
  double ratio;      //!< |vbar| / |v| of the whole walker, 1 for v = 0
};

// shalf: half the proton distance; bohr: hbm/e2; diffusion_variance: hbm tau
// [Angstrom^2].
CappedDrift capped_drift(const Walker& position, const Velocity& v, double shalf, double bohr,
                         double diffusion_variance);
