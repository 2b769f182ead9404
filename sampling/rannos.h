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
  explicit RandomStream(double& seed) : seed_(seed), state_(std::uint32_t(seed)) {}

  // The deviate of the state after the update.
  float rannos() {
    state_ = next_state(state_);
    return float(double(state_) / d2p31);
  }

  // Sum of twelve deviates less 6: mean 0, variance 1, confined to (-6, 6).
  // Each step adds two floats, so it may be done in float: the double sum
  // rounded to float is the same.
  float gauss() {
    float s = 0.0f;
    for (int i = 0; i < 12; ++i)
      s = rannos() + s;
    return s - 6.0f;
  }

  void save() const { seed_ = double(state_); }

private:
  // 2^31 = 1 mod m: fold the bits above 31 back onto the low ones. The sum
  // is below 2^31 + 2^15, and never m itself (no state is a multiple of m),
  // so it is reduced when bit 31 is set, and then only: about once in 65536
  // draws.
  static std::uint32_t next_state(std::uint32_t s) {
    const std::uint64_t p = std::uint64_t(s) * 16807u;
    const std::uint32_t folded = std::uint32_t(p & 0x7fffffffu) + std::uint32_t(p >> 31);
    if (folded >> 31) [[unlikely]]
      return folded - 0x7fffffffu;
    return folded;
  }

  double& seed_;
  std::uint32_t state_;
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
