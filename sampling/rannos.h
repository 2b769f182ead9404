// The one random stream: the minimal standard Lehmer generator
// seed <- 16807 seed mod (2^31 - 1), held as a whole number in a double.
// rannos gives uniform deviates in (0, 1), gauss approximately normal ones.
#pragma once

#include <cstdint>
#include <span>

#include "sampling/lehmer.h"
#include "sampling/six_gauss.h"

// A stretch of the stream with its state in an integer register; save()
// writes the state back to the double it came from. The states are those of
// the double-precision remainder, which is exact: the product stays below
// 2^53.
class RandomStream {
public:
  explicit RandomStream(double& seed) : seed_(seed), state_(std::uint64_t(seed)) {}

  // The deviate of the state after the update.
  float rannos() {
    state_ = lehmer::reduced(lehmer::folded(state_));
    return lehmer::deviate(state_);
  }

  // Sum of twelve deviates less 6: mean 0, variance 1, confined to (-6, 6).
  float gauss() {
    const lehmer::Gauss g = lehmer::gauss_from(state_);
    state_ = g.state;
    return g.value;
  }

  // Six successive gauss deviates, for the six coordinates of a move.
  void gauss(std::span<float, 6> out) { state_ = six_gauss(state_, out); }

  void save() const { seed_ = double(state_); }

private:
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
