// The one random stream: the minimal standard Lehmer generator
// seed <- 16807 seed mod (2^31 - 1), held as a whole number in a double.
// rannos gives uniform deviates in (0, 1), gauss approximately normal ones.
#pragma once

#include <cstdint>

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
    state_ = reduced(folded(state_));
    return deviate(state_);
  }

  // Sum of twelve deviates less 6: mean 0, variance 1, confined to (-6, 6).
  // The twelve folds go unreduced: a folded value below 2^31 is the state
  // itself, and one test over all twelve sends the rare sum that met a larger
  // one (about one in 20000) to the reducing draws. Each step is one
  // operation on two floats, so it is done in float: the double result
  // rounded to float is the same.
  float gauss() {
    std::uint64_t f = state_;
    std::uint64_t seen = 0;
    float s = 0.0f;
    for (int i = 0; i < 12; ++i) {
      f = folded(f);
      seen |= f;
      s = deviate(f) + s;
    }
    if (seen >> 31) [[unlikely]] {
      const Reduced r = reducing_gauss(state_);
      state_ = r.state;
      return r.gauss;
    }
    state_ = f;
    return s - 6.0f;
  }

  void save() const { seed_ = double(state_); }

private:
  static constexpr std::uint64_t m = 2147483647;

  // 2^31 = 1 mod m: the bits above 31 fold back onto the low ones. Congruent
  // to 16807 s, and below 2^31 + 2^15 for any s below that.
  static std::uint64_t folded(std::uint64_t s) {
    const std::uint64_t p = s * 16807;
    return (p & m) + (p >> 31);
  }

  // A folded value is never m itself: no state is a multiple of m.
  static std::uint64_t reduced(std::uint64_t f) { return f > m ? f - m : f; }

  // The state is below 2^31: a signed conversion is exact.
  static float deviate(std::uint64_t s) { return float(double(std::int64_t(s)) / d2p31); }

  struct Reduced {
    float gauss;
    std::uint64_t state; //!< after the twelve draws
  };

  // The state goes in and out by value, not with this: the stream's address
  // then never leaves its caller, which can keep the state in a register
  // across the calls it makes between draws.
  [[gnu::noinline, gnu::cold]] static Reduced reducing_gauss(std::uint64_t state) {
    float s = 0.0f;
    for (int i = 0; i < 12; ++i) {
      state = reduced(folded(state));
      s = deviate(state) + s;
    }
    return {s - 6.0f, state};
  }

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
