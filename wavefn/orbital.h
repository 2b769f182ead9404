// The atomic orbital chi(r) = exp(-r/aorb) and its radial derivatives.
// The *_of forms take chi(r) already computed, so a caller that has the
// orbital value pays for one exponential per distance; they give the same
// floats as the forms that take r.
#pragma once

#include <cmath>

#include "run/params.h"

// The quotient is negated, not r: the two differ only in the sign of a NaN
// (r = aorb = 0, after a negative distance), which the records show.
inline float chi(float r) { return float(std::exp(-(double(r) / pcalc.aorb))); }

inline float fdchi_of(float chi_r) { return float(-(double(chi_r) / pcalc.aorb)); }

inline float sdchi_of(float chi_r) {
  return float(double(chi_r) / pcalc.aorb / pcalc.aorb);
}

// Laplacian of chi(|re - P|) with respect to the electron's coordinates re.
inline float lapchi_of(float r, float chi_r) {
  return float(2.0 * fdchi_of(chi_r) / r + sdchi_of(chi_r));
}

inline float fdchi(float r) { return fdchi_of(chi(r)); }
inline float sdchi(float r) { return sdchi_of(chi(r)); }
inline float lapchi(float r) { return lapchi_of(r, chi(r)); }
