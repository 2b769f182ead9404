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

// Returns the deviate of the state after the update.
inline float rannos(double& seed) {
  // The product stays below 2^53, so whole-number arithmetic gives exactly
  // the state of the double-precision remainder.
  const auto p = static_cast<std::uint64_t>(seed) * static_cast<std::uint64_t>(rannos_multiplier);
  seed = double(p % static_cast<std::uint64_t>(d2p31m));
  return float(seed / d2p31);
}

// Sum of twelve deviates less 6: mean 0, variance 1, confined to (-6, 6).
inline float gauss(double& seed) {
  float s = 0.0f;
  for (int i = 0; i < 12; ++i) {
    const float u = rannos(seed);
    s = float(double(u) + s);
  }
  return float(double(s) - 6.0);
}
