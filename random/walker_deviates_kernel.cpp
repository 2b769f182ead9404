// Built once for each vector path.
#include <Random123/philox.h>

#include "random/walker_deviates.h"
#include "random/ziggurat.h"

void H2QMC_ON_THIS_PATH(walker_deviates)(const DeviateColumns& c) {
  const std::size_t n = c.rows;
  for (std::size_t b = 0; b < c.blocks; ++b) {
    std::uint32_t* w0 = c.words + 4 * b * n;
    std::uint32_t *w1 = w0 + n, *w2 = w1 + n, *w3 = w2 + n;
    const std::uint32_t tag = c.tag | std::uint32_t(b) << 12;
    const r123::Philox4x32::key_type key = {{c.key[0], c.key[1]}};
    for (std::size_t i = 0; i < n; ++i) {
      const r123::Philox4x32::ctr_type counter = {
          {c.first + std::uint32_t(i), c.step_low, c.replica, tag}};
      const r123::Philox4x32::ctr_type block = r123::Philox4x32{}(counter, key);
      w0[i] = block.v[0];
      w1[i] = block.v[1];
      w2[i] = block.v[2];
      w3[i] = block.v[3];
    }
  }
  for (std::size_t i = 0; i < n; ++i)
    c.unfinished[i] = 0;
  for (std::size_t j = 0; j < c.gaussians; ++j) {
    const std::uint32_t* words = c.words + j * n;
    double* out = c.deviate[j];
    for (std::size_t i = 0; i < n; ++i) {
      const ziggurat::FastDraw d = ziggurat::fast_draw(c.ziggurat_x, words[i]);
      out[i] = d.x;
      c.unfinished[i] |= d.done ? 0u : 1u << j;
    }
  }
  for (std::size_t u = 0; u < c.uniforms; ++u) {
    const std::uint32_t* high = c.words + (c.gaussians + 2 * u) * n;
    const std::uint32_t* low = high + n;
    double* out = c.deviate[c.gaussians + u];
    // (the 53 high bits + 1/2) 2^-53, as PhiloxStream::uniform, from 32-bit
    // halves that convert to double exactly and in vectors.
    for (std::size_t i = 0; i < n; ++i) {
      const double h = double(std::int32_t(high[i] ^ 0x80000000u)) + 0x1p31;
      const double l = double(std::int32_t(low[i] >> 11));
      out[i] = (h * 0x1p21 + l + 0.5) * 0x1p-53;
    }
  }
}
