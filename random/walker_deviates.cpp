#include "random/walker_deviates.h"

#include <bit>
#include <stdexcept>
#include <vector>

#include "random/ziggurat.h"

namespace {

constexpr std::uint32_t tag_of(StreamPurpose purpose, std::uint32_t time_step_index) {
  return std::uint32_t(purpose) | time_step_index << 4;
}

// The words of one walker-step's blocks from slow_blocks_from on, for the
// deviates the fast path left.
class SlowWords {
public:
  SlowWords(const std::uint32_t (&key)[2], std::uint32_t walker, std::uint32_t step_low,
            std::uint32_t replica, std::uint32_t tag)
      : key_{{key[0], key[1]}}, counter_{{walker, step_low, replica, tag}} {}

  std::uint32_t word() {
    if (next_ == 4) {
      counter_.v[3] = (counter_.v[3] & ~block_mask) | (block_++ << 12 & block_mask);
      block_words_ = r123::Philox4x32{}(counter_, key_);
      next_ = 0;
    }
    return block_words_.v[next_++];
  }
  double uniform() {
    const std::uint64_t high = word();
    return (double((high << 32 | word()) >> 11) + 0.5) * 0x1p-53;
  }

private:
  static constexpr std::uint32_t block_mask = 0xfff000;
  r123::Philox4x32::key_type key_;
  r123::Philox4x32::ctr_type counter_;
  r123::Philox4x32::ctr_type block_words_{};
  std::uint32_t block_ = WalkerDeviates::slow_blocks_from;
  int next_ = 4;
};

constexpr std::uint64_t most_steps = std::uint64_t(1) << 40;

} // namespace

WalkerDeviates::WalkerDeviates(const StreamKey& key)
    : key_{key.seed, std::bit_cast<std::uint32_t>(key.distance)}, replica_(key.replica),
      tag_(tag_of(key.purpose, key.time_step_index)) {
  if (std::uint32_t(key.purpose) >= 16 || key.time_step_index >= 256)
    throw std::invalid_argument(
        "a walk's stream takes purposes below 16 and at most 256 time steps");
}

void WalkerDeviates::draw(std::uint64_t step, std::size_t first, std::size_t walkers,
                          std::size_t gaussians, std::size_t uniforms, Columns& deviates) const {
  if (gaussians > most_gaussians || uniforms > most_uniforms || step >= most_steps ||
      first + walkers > 0xffffffffu)
    throw std::invalid_argument("more deviates, steps or walkers than a walk's stream holds");
  if (deviates.columns() != gaussians + uniforms || deviates.rows() != walkers)
    deviates.reshape(gaussians + uniforms, walkers);
  const std::size_t rows = deviates.stride();
  DeviateColumns c;
  c.rows = rows;
  c.key[0] = key_[0];
  c.key[1] = key_[1];
  c.first = std::uint32_t(first);
  c.step_low = std::uint32_t(step);
  c.replica = replica_;
  c.tag = tag_ | std::uint32_t(step >> 32) << 24;
  c.gaussians = gaussians;
  c.uniforms = uniforms;
  c.blocks = (gaussians + 2 * uniforms + 3) / 4;
  c.ziggurat_x = ziggurat::tables().x.data();
  // Scratch of each thread, kept between steps.
  thread_local std::vector<std::uint32_t> words, unfinished;
  words.resize(4 * c.blocks * rows);
  unfinished.resize(rows);
  c.words = words.data();
  c.unfinished = unfinished.data();
  for (std::size_t j = 0; j < gaussians + uniforms; ++j)
    c.deviate[j] = deviates[j];
  walker_deviates()(c);
  // The padding rows' deviates are not finished: nothing reads them.
  for (std::size_t i = 0; i < walkers; ++i) {
    if (!unfinished[i])
      continue;
    SlowWords slow(key_, c.first + std::uint32_t(i), c.step_low, replica_, c.tag);
    for (std::size_t j = 0; j < gaussians; ++j)
      if (unfinished[i] >> j & 1)
        deviates[j][i] = ziggurat::finish(words[j * rows + i], slow);
  }
}

double WalkerDeviates::step_uniform(std::uint64_t step) const {
  SlowWords words(key_, 0xffffffffu, std::uint32_t(step), replica_,
                  tag_ | std::uint32_t(step >> 32) << 24);
  return words.uniform();
}
