// The random numbers of the QMC walks: Philox4x32-10 from Random123 (J. K.
// Salmon et al., SC11, 2011), a counter-based generator whose key names the
// stream. Each (seed, distance, replica, purpose, time step of an
// extrapolation) is a stream of its own,
// with 2^64 blocks of four words, and none depends on which thread runs it
// or on what ran before, so any number of threads gives the same draws.
// Philox passes BigCrush, needs no state beyond the counter, and Debian
// packages it as librandom123-dev.
//
// Gaussian deviates by the project's own ziggurat (ziggurat.h), so that the
// same seed gives the same numbers whatever standard library is used.
// A walk draws its walkers' numbers by walker and step (walker_deviates.h),
// not from one stream in turn.
#pragma once

#include <Random123/philox.h>

#include <array>
#include <cstdint>

#include "random/ziggurat.h"

// What a stream is drawn for, so that two uses of one task never overlap.
// optimisation_baseline: the sample of the function an optimisation must beat;
// optimisation_start: the walkers an optimisation's VMC starts from.
enum class StreamPurpose : std::uint32_t {
  start = 1,
  vmc = 2,
  dmc = 3,
  optimisation = 4,
  optimisation_baseline = 5,
  optimisation_start = 6,
};

struct StreamKey {
  std::uint32_t seed;
  float distance; //!< [Angstrom]: the key holds its bits, not its place in a grid
  std::uint32_t replica;
  StreamPurpose purpose;
  //! Its place among an extrapolation's time steps, so that each time step
  //! walks on numbers of its own; 0 for a walk at one time step.
  std::uint32_t time_step_index = 0;
};

class PhiloxStream {
public:
  explicit PhiloxStream(const StreamKey& key);
  // A stream of its own key and first counter, for a use outside the walks
  // (the curve's bootstrap): blocks count up in the counter's first two words.
  PhiloxStream(const std::array<std::uint32_t, 2>& key,
               const std::array<std::uint32_t, 4>& counter);

  // 32 random bits: the next word of a block.
  std::uint32_t word() {
    if (next_ == words_per_block)
      refill();
    return block_[next_++];
  }

  // 64 random bits: the next two words, the first one high.
  std::uint64_t bits() {
    const std::uint64_t high = word();
    return high << 32 | word();
  }

  // Uniform in (0, 1), 53 random bits: never 0, so a logarithm of it is finite.
  double uniform() { return (double(bits() >> 11) + 0.5) * 0x1p-53; }

  // Standard normal.
  double gaussian() { return ziggurat::gaussian(*this); }

  // Blocks of four words drawn so far.
  std::uint64_t blocks() const { return counter_.v[0] | std::uint64_t(counter_.v[1]) << 32; }

  // The whole state, for a checkpoint: the stream goes on where it was.
  template <class Archive> void serialise(Archive& archive) {
    archive(key_.v, counter_.v, block_.v, next_);
    archive.require(next_ >= 0 && next_ <= words_per_block,
                    "a stream's next word is not in its block");
  }

private:
  static constexpr int words_per_block = 4;
  void refill();

  r123::Philox4x32::key_type key_;
  r123::Philox4x32::ctr_type counter_;
  r123::Philox4x32::ctr_type block_;
  int next_ = words_per_block;
};
