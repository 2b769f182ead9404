// The random numbers of a walk's walkers, step by step: walker w's at step
// s come from Philox4x32 blocks (Random123) keyed as the walk's stream is
// (random_stream.h: seed, distance) with the counter
//   (w, s mod 2^32, replica, purpose | time step's index << 4 | block << 12 | s / 2^32 << 24),
// so they depend on the walk, the step and the walker's place in the
// population alone: not on how the walkers are split into batches, the
// vector width, the thread or the rank. A whole batch's blocks are drawn in
// one pass. Of a walker's words, Gaussian j takes word j (the ziggurat's
// fast path, in the same loop) and uniform u the two after the Gaussians,
// the first one high; the ziggurat's rare slow path runs after the loop,
// on the walker's blocks from slow_blocks_from on, deviate by deviate.
// Steps up to 2^40 and 4,096 blocks a walker-step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "random/random_stream.h"
#include "simd/columns.h"
#include "simd/vector_path.h"

class WalkerDeviates {
public:
  explicit WalkerDeviates(const StreamKey& key);

  // Gaussians then uniforms of each walker first ... first + walkers - 1
  // at step, in columns 0 ... gaussians + uniforms - 1 of deviates
  // (reshaped to walkers rows). At most 16 Gaussians and 4 uniforms a walker.
  void draw(std::uint64_t step, std::size_t first, std::size_t walkers, std::size_t gaussians,
            std::size_t uniforms, Columns& deviates) const;

  // A uniform in (0, 1) of the whole population at step, for what a step
  // draws once (the comb's offset): walker 2^32 - 1's first, which no
  // population reaches.
  double step_uniform(std::uint64_t step) const;

  static constexpr std::uint32_t slow_blocks_from = 16;
  static constexpr std::size_t most_gaussians = 16, most_uniforms = 4;

private:
  std::uint32_t key_[2];
  std::uint32_t replica_, tag_; //!< tag: purpose | time step's index << 4
};

// The fast pass of a batch, built for every vector path: Philox blocks and
// the ziggurat's fast path, each deviate the fast path leaves flagged.
struct DeviateColumns {
  std::size_t rows = 0; //!< a multiple of simd::lane_rows
  std::uint32_t key[2] = {};
  std::uint32_t first = 0, step_low = 0, replica = 0, tag = 0; //!< tag with the step's high bits
  std::size_t blocks = 0, gaussians = 0, uniforms = 0;
  const double* ziggurat_x = nullptr; //!< ziggurat::Tables::x
  std::uint32_t* words = nullptr;     //!< scratch: 4 blocks columns of rows words
  double* deviate[WalkerDeviates::most_gaussians + WalkerDeviates::most_uniforms] = {};
  std::uint32_t* unfinished = nullptr; //!< per row, bit j: Gaussian j missed the fast path
};

using DeviateKernel = void (*)(const DeviateColumns&);
void walker_deviates_sse2(const DeviateColumns&);
void walker_deviates_avx2(const DeviateColumns&);
void walker_deviates_avx512(const DeviateColumns&);
inline constexpr OnEveryPath<DeviateKernel> walker_deviates{
    walker_deviates_sse2, walker_deviates_avx2, walker_deviates_avx512};
