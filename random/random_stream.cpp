#include "random/random_stream.h"

#include <bit>

// The purpose fills the low byte of the counter's last word and the time
// step's index the bytes above it: index 0 is the walk at one time step.
PhiloxStream::PhiloxStream(const StreamKey& key) {
  key_ = {{key.seed, std::bit_cast<std::uint32_t>(key.distance)}};
  counter_ = {{0, 0, key.replica, std::uint32_t(key.purpose) | key.time_step_index << 8}};
}

void PhiloxStream::refill() {
  block_ = r123::Philox4x32{}(counter_, key_);
  if (++counter_.v[0] == 0)
    ++counter_.v[1];
  next_ = 0;
}

PhiloxStream::PhiloxStream(const std::array<std::uint32_t, 2>& key,
                           const std::array<std::uint32_t, 4>& counter) {
  key_ = {{key[0], key[1]}};
  counter_ = {{counter[0], counter[1], counter[2], counter[3]}};
}
