// exp and log of the project's own, for h2qmc-scan's walks: the same bits
// on every machine and in every lane of every vector path. The standard
// library's may differ between machines (glibc picks among versions by the
// processor's features), and it cannot be vectorised.
//
// Both are the rational forms of Sun's fdlibm (e_exp.c and e_log.c, 1993),
// within 1 ulp: the argument reduced by Cody and Waite's split of ln 2 into
// a part whose products with the exponent are exact and a remainder, a
// polynomial in the square of the reduced argument, and the exponent put
// back by bits. Written without branches (the special values by selects),
// so that a loop over them vectorises, and with internal linkage, so that
// each vector path's translation unit keeps its own copy.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace portable {
namespace {

inline constexpr double ln2_high = 6.93147180369123816490e-01; // its last 32 bits 0
inline constexpr double ln2_low = 1.90821492927058770002e-10;
// Adding and subtracting 1.5 2^52 rounds a double below 2^51 to an integer.
inline constexpr double round_shift = 0x1.8p52;

// 2^k for an integer k in [-1022, 1023] given as a double.
[[gnu::always_inline]] inline double power_of_two(double k) {
  const std::uint64_t low = std::bit_cast<std::uint64_t>(k + round_shift);
  return std::bit_cast<double>((low + 1023) << 52);
}

// e^x within 1 ulp; 0 below -745.1, infinity above 709.8, NaN for NaN.
[[gnu::always_inline]] inline double exp(double x) {
  constexpr double p1 = 1.66666666666666019037e-01, p2 = -2.77777777770155933842e-03,
                   p3 = 6.61375632143793436117e-05, p4 = -1.65339022054652515390e-06,
                   p5 = 4.13813679705723846039e-08;
  constexpr double inverse_ln2 = 1.44269504088896338700e+00;
  // Beyond +-1100 the result is 0 or infinity already; NaN passes.
  x = x < -1100.0 ? -1100.0 : x;
  x = x > 1100.0 ? 1100.0 : x;
  const double k = (x * inverse_ln2 + round_shift) - round_shift;
  const double high = x - k * ln2_high, low = k * ln2_low;
  const double r = high - low;
  const double t = r * r;
  const double c = r - t * (p1 + t * (p2 + t * (p3 + t * (p4 + t * p5))));
  const double y = 1.0 - ((low - (r * c) / (2.0 - c)) - high);
  // 2^k in two factors, each a normal double, so that results near
  // overflow and in the subnormal range are rounded once.
  const double half = (k * 0.5 + round_shift) - round_shift;
  return y * power_of_two(half) * power_of_two(k - half);
}

// ln x within 1 ulp; -infinity at 0, NaN below 0 and for NaN, infinity at infinity.
[[gnu::always_inline]] inline double log(double x) {
  constexpr double lg1 = 6.666666666666735130e-01, lg2 = 3.999999999940941908e-01,
                   lg3 = 2.857142874366239149e-01, lg4 = 2.222219843214978396e-01,
                   lg5 = 1.818357216161805012e-01, lg6 = 1.531383769920937332e-01,
                   lg7 = 1.479819860511658591e-01;
  constexpr double sqrt2 = 1.41421356237309504880;
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // A subnormal x scaled into the normal range first.
  const bool subnormal = x < 0x1p-1022;
  const double scaled = subnormal ? x * 0x1p54 : x;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(scaled);
  // The biased exponent as a double, by bits: no conversion of a 64-bit integer.
  const double biased =
      std::bit_cast<double>((bits >> 52 & 0x7ff) | std::bit_cast<std::uint64_t>(0x1p52)) - 0x1p52;
  const double fraction =
      std::bit_cast<double>((bits & 0xfffffffffffffULL) | std::bit_cast<std::uint64_t>(1.0));
  // x = 2^k m with m in [sqrt(2)/2, sqrt(2)).
  const bool high = fraction > sqrt2;
  const double m = high ? fraction * 0.5 : fraction;
  const double k = biased - (subnormal ? 1023.0 + 54.0 : 1023.0) + (high ? 1.0 : 0.0);
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s, w = z * z;
  const double t1 = w * (lg2 + w * (lg4 + w * lg6));
  const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
  const double r = t2 + t1;
  const double half_f_squared = 0.5 * f * f;
  const double y = k * ln2_high - ((half_f_squared - (s * (half_f_squared + r) + k * ln2_low)) - f);
  const double special = x == 0.0        ? -infinity
                         : x == infinity ? infinity
                                         : std::numeric_limits<double>::quiet_NaN();
  return x > 0.0 && x < infinity ? y : special;
}

} // namespace
} // namespace portable
