// Second-order numbers for the batched moving-nuclei kernel
// (moving_nuclei_kernel.h): a function of the nuclei's distance R alone,
// and one of a pair's distance x and R, their first and second
// derivatives written out (the Hessian's three entries, not four), in
// straight-line code with internal linkage, so that a loop over walkers
// that inlines them vectorises. jet.h is the general form; this one holds
// only what a term of one pair and R can have.
#pragma once

#include "simd/portable_math.h"

namespace pair_jet {
namespace {

// f(R), f', f''.
struct InR {
  double v, d, dd;
};

[[gnu::always_inline]] inline InR operator*(const InR& a, const InR& b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * (a.d * b.d) + a.v * b.dd};
}
[[gnu::always_inline]] inline InR operator-(const InR& a, const InR& b) {
  return {a.v - b.v, a.d - b.d, a.dd - b.dd};
}
[[gnu::always_inline]] inline InR exp(const InR& a) {
  const double e = portable::exp(a.v);
  return {e, e * a.d, e * (a.dd + a.d * a.d)};
}

// f(x, R) and its derivatives f_x, f_R, f_xx, f_xR, f_RR.
struct PairJet {
  double v, x, r, xx, xr, rr;
};

[[gnu::always_inline]] inline PairJet variable(double x) {
  return {x, 1.0, 0.0, 0.0, 0.0, 0.0};
}
[[gnu::always_inline]] inline PairJet of_r(const InR& p) {
  return {p.v, 0.0, p.d, 0.0, 0.0, p.dd};
}
[[gnu::always_inline]] inline PairJet operator+(const PairJet& a, const PairJet& b) {
  return {a.v + b.v, a.x + b.x, a.r + b.r, a.xx + b.xx, a.xr + b.xr, a.rr + b.rr};
}
[[gnu::always_inline]] inline PairJet operator+(const PairJet& a, double s) {
  return {a.v + s, a.x, a.r, a.xx, a.xr, a.rr};
}
[[gnu::always_inline]] inline PairJet operator-(const PairJet& a) {
  return {-a.v, -a.x, -a.r, -a.xx, -a.xr, -a.rr};
}
[[gnu::always_inline]] inline PairJet operator-(const PairJet& a, const PairJet& b) {
  return a + -b;
}
[[gnu::always_inline]] inline PairJet operator*(double s, const PairJet& a) {
  return {s * a.v, s * a.x, s * a.r, s * a.xx, s * a.xr, s * a.rr};
}
[[gnu::always_inline]] inline PairJet operator*(const PairJet& a, const PairJet& b) {
  return {a.v * b.v,
          a.x * b.v + a.v * b.x,
          a.r * b.v + a.v * b.r,
          a.xx * b.v + a.v * b.xx + 2.0 * (a.x * b.x),
          a.xr * b.v + a.v * b.xr + a.x * b.r + a.r * b.x,
          a.rr * b.v + a.v * b.rr + 2.0 * (a.r * b.r)};
}
// g(a) from g, g' and g'' at a's value: the chain rule to second order.
[[gnu::always_inline]] inline PairJet chain(const PairJet& a, double g, double g1, double g2) {
  return {g,
          g1 * a.x,
          g1 * a.r,
          g1 * a.xx + g2 * (a.x * a.x),
          g1 * a.xr + g2 * (a.x * a.r),
          g1 * a.rr + g2 * (a.r * a.r)};
}
[[gnu::always_inline]] inline PairJet reciprocal(const PairJet& a) {
  const double q = 1.0 / a.v;
  return chain(a, q, -q * q, 2.0 * (q * q * q));
}

} // namespace
} // namespace pair_jet
