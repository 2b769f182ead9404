// Where a curve's points stop, it goes on to two atoms at rest: the
// dispersion series -C6/R^6 - C8/R^8 - C10/R^10 of two ground-state
// hydrogen atoms (A. J. Thakkar, J. Chem. Phys. 89, 2092 (1988); also Z.-C.
// Yan et al., Phys. Rev. A 54, 2824 (1996)), damped as K. T. Tang and J. P.
// Toennies, J. Chem. Phys. 80, 3726 (1984), so that it stays finite inside
// the molecule, plus the exchange energy's shape R^(5/2) exp(-2R) (C.
// Herring and M. Flicker, Phys. Rev. 134, A362 (1964)) with an amplitude
// the points set: (A + B/R) R^(5/2) exp(-2R), A and B such that the tail
// meets the curve at its last point in value and slope. Atomic units: bohr
// and hartree, energies against two atoms at rest.
#pragma once

#include <cmath>

namespace long_range {

inline constexpr double c6 = 6.499026705;  //!< [hartree bohr^6]
inline constexpr double c8 = 124.3990835;  //!< [hartree bohr^8]
inline constexpr double c10 = 3285.828414; //!< [hartree bohr^10]
// The damping's range: that of the exchange energy, exp(-2R).
inline constexpr double damping_rate = 2.0; //!< [1/bohr]

// Tang and Toennies's f_n(x) = 1 - exp(-x) sum_(k=0..n) x^k / k!.
inline double damping(int n, double x) {
  double sum = 0, term = 1;
  for (int k = 0; k <= n; ++k) {
    sum += term;
    term *= x / (k + 1);
  }
  return 1 - std::exp(-x) * sum;
}

// The damped dispersion energy [hartree] at a distance [bohr].
inline double dispersion(double r) {
  const double x = damping_rate * r, r2 = r * r, r6 = r2 * r2 * r2;
  return -(c6 * damping(6, x) + c8 * damping(8, x) / r2 + c10 * damping(10, x) / (r2 * r2)) / r6;
}

// The exchange energy's asymptotic shape [hartree / amplitude].
inline double exchange_shape(double r) {
  return r * r * std::sqrt(r) * std::exp(-2 * r);
}

// The tail from a point on, joined there to a curve's value and slope.
class Tail {
public:
  Tail() = default;
  // energy: the curve's against two atoms at rest [hartree] at r [bohr];
  // slope: its derivative [hartree/bohr].
  Tail(double r, double energy, double slope) {
    const double value = energy - dispersion(r);
    const double h = 1e-5 * r;
    const double value_slope = slope - (dispersion(r + h) - dispersion(r - h)) / (2 * h);
    const double shape = exchange_shape(r);
    const double shape_slope = (exchange_shape(r + h) - exchange_shape(r - h)) / (2 * h);
    // value = (A + B/r) shape; value_slope = (A + B/r) shape' - B shape / r^2.
    b_ = ((value / shape) * shape_slope - value_slope) * r * r / shape;
    a_ = value / shape - b_ / r;
  }

  // Against two atoms at rest [hartree] at r [bohr].
  double energy(double r) const { return dispersion(r) + (a_ + b_ / r) * exchange_shape(r); }

private:
  double a_ = 0, b_ = 0;
};

} // namespace long_range
