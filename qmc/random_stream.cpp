#include "qmc/random_stream.h"

#include <bit>

PhiloxStream::PhiloxStream(const StreamKey& key) {
  key_ = {{key.seed, std::bit_cast<std::uint32_t>(key.distance)}};
  counter_ = {{0, 0, key.replica, std::uint32_t(key.purpose)}};
}

void PhiloxStream::refill() {
  block_ = r123::Philox4x32{}(counter_, key_);
  if (++counter_.v[0] == 0)
    ++counter_.v[1];
  next_ = 0;
}
