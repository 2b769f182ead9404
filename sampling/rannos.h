// The one random stream: the minimal standard Lehmer generator
// seed <- 16807 seed mod (2^31 - 1), held as a whole number in a double.
// rannos gives uniform deviates in (0, 1), gauss approximately normal ones.
#pragma once

#include <cstdint>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

inline constexpr double rannos_multiplier = 16807.0;
inline constexpr double d2p31m = 2147483647.0; //!< modulus 2^31 - 1
// Output divisor 2^31 + 63: the smallest that keeps the largest state below
// 1.0 after rounding to float.
inline constexpr double d2p31 = 2147483711.0;

// A stretch of the stream with its state in an integer register; save()
// writes the state back to the double it came from. The states are those of
// the double-precision remainder, which is exact: the product stays below
// 2^53.
class RandomStream {
public:
  explicit RandomStream(double& seed) : seed_(seed), state_(std::uint64_t(seed)) {}

  // The deviate of the state after the update.
  float rannos() {
    state_ = next(state_);
    return deviate(state_);
  }

  // Sum of twelve deviates less 6: mean 0, variance 1, confined to (-6, 6).
  // Each step is one operation on two floats, so it is done in float: the
  // double result rounded to float is the same.
  float gauss() {
#if defined(__SSE2__) && defined(__x86_64__)
    return gauss_in_pairs();
#else
    float s = 0.0f;
    for (int i = 0; i < 12; ++i)
      s = rannos() + s;
    return s - 6.0f;
#endif
  }

  void save() const { seed_ = double(state_); }

private:
  static constexpr std::uint64_t m = 2147483647;
  static constexpr int multiplier_squared = 16807 * 16807; // below m: already reduced

  // 2^31 = 1 mod m: the bits above 31 fold back onto the low ones. The sum
  // is below 2m, and never m itself (no state is a multiple of m).
  static std::uint64_t next(std::uint64_t s) {
    const std::uint64_t p = s * 16807;
    const std::uint64_t f = (p & m) + (p >> 31);
    return f > m ? f - m : f;
  }

  // The state is below 2^31: a signed conversion is exact.
  static float deviate(std::uint64_t s) { return float(double(std::int64_t(s)) / d2p31); }

#if defined(__SSE2__) && defined(__x86_64__)
  // The twelve states two at a time, in the two lanes of one register: the
  // first pair is 16807 s and 16807^2 s, and 16807^2 moves a pair on to the
  // next. Each lane is converted, divided and rounded as deviate() does, and
  // the twelve deviates are still added one at a time, in order.
  float gauss_in_pairs() {
    const __m128i squared = _mm_set1_epi64x(multiplier_squared);
    __m128i pair = times(_mm_set1_epi64x(std::int64_t(state_)),
                         _mm_set_epi64x(multiplier_squared, 16807));
    float s = 0.0f;
    for (int k = 0; k < 6; ++k) {
      if (k > 0)
        pair = times(pair, squared);
      const __m128 u = deviates(pair);
      s = _mm_cvtss_f32(u) + s;
      s = _mm_cvtss_f32(_mm_shuffle_ps(u, u, 1)) + s; // lane 1
    }
    state_ = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pair, pair)));
    return s - 6.0f;
  }

  // Each lane's state times its multiplier, mod m. The product is below
  // 2^60; one fold brings it below 2^31 + 2^29, a second below m.
  static __m128i times(__m128i pair, __m128i multipliers) {
    const __m128i mask = _mm_set1_epi64x(m);
    __m128i p = _mm_mul_epu32(pair, multipliers);
    p = _mm_add_epi64(_mm_and_si128(p, mask), _mm_srli_epi64(p, 31));
    return _mm_add_epi64(_mm_and_si128(p, mask), _mm_srli_epi64(p, 31));
  }

  // The deviates of the two states, in lanes 0 and 1.
  static __m128 deviates(__m128i pair) {
    const __m128d states = _mm_cvtepi32_pd(_mm_shuffle_epi32(pair, 0b1000));
    return _mm_cvtpd_ps(_mm_div_pd(states, _mm_set1_pd(d2p31)));
  }
#endif

  double& seed_;
  std::uint64_t state_;
};

// One deviate from the state in seed, which it advances.
inline float rannos(double& seed) {
  RandomStream stream(seed);
  const float u = stream.rannos();
  stream.save();
  return u;
}

// One approximately normal deviate (twelve draws) from the state in seed.
inline float gauss(double& seed) {
  RandomStream stream(seed);
  const float g = stream.gauss();
  stream.save();
  return g;
}
