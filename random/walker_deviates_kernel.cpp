// Built once for each vector path. Each loop takes its columns out of their
// struct first, so that no store in it can be taken to change them, and is
// marked ivdep: the columns do not overlap.
#include <Random123/philox.h>

#include "random/walker_deviates.h"
#include "random/ziggurat.h"

namespace {

// Block b's four words of every walker, into word columns 4b ... 4b + 3.
void blocks(const DeviateColumns& c, std::size_t b) {
  const std::size_t n = c.rows;
  std::uint32_t* w0 = c.words + 4 * b * n;
  std::uint32_t *w1 = w0 + n, *w2 = w1 + n, *w3 = w2 + n;
  const std::uint32_t tag = c.tag | std::uint32_t(b) << 12;
  const std::uint32_t first = c.first, step = c.step_low, replica = c.replica;
  const r123::Philox4x32::key_type key = {{c.key[0], c.key[1]}};
#pragma GCC ivdep
  for (std::size_t i = 0; i < n; ++i) {
    const r123::Philox4x32::ctr_type counter = {{first + std::uint32_t(i), step, replica, tag}};
    const r123::Philox4x32::ctr_type block = r123::Philox4x32{}(counter, key);
    w0[i] = block.v[0];
    w1[i] = block.v[1];
    w2[i] = block.v[2];
    w3[i] = block.v[3];
  }
}

// Gaussian j's fast path from word column j, the misses flagged in bit j.
void fast_gaussians(const DeviateColumns& c, std::size_t j) {
  const std::size_t n = c.rows;
  const std::uint32_t* words = c.words + j * n;
  const double* table = c.ziggurat_x;
  double* out = c.deviate[j];
  std::uint32_t* unfinished = c.unfinished;
  const std::uint32_t bit = 1u << j;
#pragma GCC ivdep
  for (std::size_t i = 0; i < n; ++i) {
    const double x = ziggurat::fast_value(table, words[i]);
    out[i] = x;
    unfinished[i] |= ziggurat::fast_done(table, words[i], x) ? 0u : bit;
  }
}

// (the 53 high bits + 1/2) 2^-53, as PhiloxStream::uniform, from 32-bit
// halves that convert to double exactly and in vectors.
void uniforms(const DeviateColumns& c, std::size_t u) {
  const std::size_t n = c.rows;
  const std::uint32_t* high = c.words + (c.gaussians + 2 * u) * n;
  const std::uint32_t* low = high + n;
  double* out = c.deviate[c.gaussians + u];
#pragma GCC ivdep
  for (std::size_t i = 0; i < n; ++i) {
    const double h = double(std::int32_t(high[i] ^ 0x80000000u)) + 0x1p31;
    const double l = double(std::int32_t(low[i] >> 11));
    out[i] = (h * 0x1p21 + l + 0.5) * 0x1p-53;
  }
}

} // namespace

void H2QMC_ON_THIS_PATH(walker_deviates)(const DeviateColumns& c) {
  for (std::size_t b = 0; b < c.blocks; ++b)
    blocks(c, b);
  for (std::size_t i = 0; i < c.rows; ++i)
    c.unfinished[i] = 0;
  for (std::size_t j = 0; j < c.gaussians; ++j)
    fast_gaussians(c, j);
  for (std::size_t u = 0; u < c.uniforms; ++u)
    uniforms(c, u);
}
