// Gaussian deviates by the ziggurat method of G. Marsaglia and W. W. Tsang,
// J. Stat. Softw. 5(8) (2000), with 256 layers: one 32-bit word gives the
// layer (8 bits) and a signed uniform (24 bits: steps of 2^-23 of the
// layer's width, far finer than a move needs), which is the deviate itself
// in about 99 % of draws,
// with no logarithm and no sine. The tables are computed here, in double
// with the project's own exp and log (simd/portable_math.h), so the
// deviates are those of this code on every machine and not of a standard
// library's distributions.
//
// A batch draws the fast path for all its walkers in one loop (fast_draw)
// and finishes the few it leaves (finish) after it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "simd/portable_math.h"

namespace ziggurat {

inline constexpr int layers = 256;
inline constexpr double tail_start = 3.6541528853610088; //!< r: where the base layer's tail begins
inline constexpr double layer_area = 0.00492867323399;   //!< v: the area of every layer

struct Tables {
  std::array<double, layers + 1> x;  //!< layer i spans [0, x[i]); x[1] = r, x[256] = 0
  std::array<double, layers + 1> fx; //!< exp(-x^2/2) at x[i]
};

inline double density(double x) {
  return portable::exp(-0.5 * x * x);
}

inline Tables make_tables() {
  Tables t;
  t.x[0] = layer_area / density(tail_start); // the base layer with its tail as one strip
  t.x[1] = tail_start;
  for (int i = 1; i < layers - 1; ++i)
    t.x[i + 1] = std::sqrt(-2.0 * portable::log(layer_area / t.x[i] + density(t.x[i])));
  t.x[layers] = 0;
  for (int i = 0; i <= layers; ++i)
    t.fx[i] = density(t.x[i]);
  return t;
}

inline const Tables& tables() {
  static const Tables t = make_tables();
  return t;
}

// Internal linkage: a vector path's kernels inline their own copies.
namespace {

// The layer of a word and its signed uniform in [-1, 1): 24 bits, by an
// int32 conversion that vectorises (the value is below 2^24).
[[gnu::always_inline]] inline int layer_of(std::uint32_t word) {
  return int(word & (layers - 1));
}
[[gnu::always_inline]] inline double signed_uniform(std::uint32_t word) {
  return double(std::int32_t(word >> 8)) * 0x1p-23 - 1.0;
}

// The fast path on Tables::x: the deviate of word, which is the deviate
// where fast_done (about 99 % of words); elsewhere finish() completes the
// draw. Two functions of plain values, not a struct, so that a loop of
// them vectorises.
[[gnu::always_inline]] inline double fast_value(const double* x_table, std::uint32_t word) {
  // An unsigned index, which the vectoriser can gather by.
  const std::uint32_t i = word & (layers - 1);
  return signed_uniform(word) * x_table[i];
}
[[gnu::always_inline]] inline bool fast_done(const double* x_table, std::uint32_t word, double x) {
  const std::uint32_t i = word & (layers - 1);
  return std::fabs(x) < x_table[i + 1];
}

} // namespace

// A standard normal deviate from a source of 32-bit words and of uniforms
// in (0, 1), the rest of a draw whose first word was `word` and missed the
// fast path: the base layer's tail, a wedge, or another word.
template <class Source> double finish(std::uint32_t word, Source& source) {
  const Tables& t = tables();
  for (;;) {
    const int i = layer_of(word);
    const double u = signed_uniform(word);
    const double x = u * t.x[i];
    if (std::fabs(x) < t.x[i + 1])
      return x;
    if (i == 0) {
      // The tail beyond r, by Marsaglia's method (1964).
      double a, b;
      do {
        a = -portable::log(source.uniform()) / tail_start;
        b = -portable::log(source.uniform());
      } while (b + b < a * a);
      return u > 0 ? tail_start + a : -(tail_start + a);
    }
    if (t.fx[i] + source.uniform() * (t.fx[i + 1] - t.fx[i]) < density(x))
      return x;
    word = source.word();
  }
}

// A standard normal deviate from a source of words and uniforms.
template <class Source> double gaussian(Source& source) {
  return finish(source.word(), source);
}

} // namespace ziggurat
