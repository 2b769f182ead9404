// The electron-electron correlation factor fee(r) = exp(r / ((beta r + 1) alpha))
// and its radial derivatives. The derivatives use t = 1 + beta r with both
// the product and the sum rounded to float; fee itself rounds neither.
// The *_of forms take fee(r) (and fdfee) already computed and give the same
// floats as the forms that take r.
#pragma once

#include <cmath>

#include "run/params.h"

inline float fee(float r) {
  return float(std::exp(double(r) / ((double(pparam.beta) * r + 1.0) * const_.alpha)));
}

inline float fee_t(float r) {
  const float beta_r = float(double(pparam.beta) * r);
  return float(double(beta_r) + 1.0);
}

inline float fdfee_of(float r, float fee_r) {
  const float t = fee_t(r);
  return float(double(fee_r) / ((double(t) * t) * const_.alpha));
}

inline float sdfee_of(float r, float fee_r, float fdfee_r) {
  const float t = fee_t(r);
  return float(double(fdfee_r) * fdfee_r / fee_r -
               2.0 * pparam.beta * fee_r / const_.alpha / ((double(t) * t) * t));
}

// Laplacian of fee(r12) with respect to either electron's coordinates.
inline float lapfee_of(float r, float fee_r, float fdfee_r) {
  return float(2.0 * fdfee_r / r + sdfee_of(r, fee_r, fdfee_r));
}

inline float fdfee(float r) { return fdfee_of(r, fee(r)); }
inline float sdfee(float r) { return sdfee_of(r, fee(r), fdfee(r)); }
inline float lapfee(float r) { return lapfee_of(r, fee(r), fdfee(r)); }
