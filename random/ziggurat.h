// Gaussian deviates by the ziggurat method of G. Marsaglia and W. W. Tsang,
// J. Stat. Softw. 5(8) (2000), with 256 layers: one 32-bit word gives the
// layer (8 bits) and a signed uniform (24 bits, as many as a float walker
// coordinate holds), which is the deviate itself in about 99 % of draws,
// with no logarithm and no sine. The tables are computed here, in double,
// so the deviates are those of this code and not of a standard library's
// distributions.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace ziggurat {

inline constexpr int layers = 256;
inline constexpr double tail_start = 3.6541528853610088; //!< r: where the base layer's tail begins
inline constexpr double layer_area = 0.00492867323399;   //!< v: the area of every layer

struct Tables {
  std::array<double, layers + 1> x;  //!< layer i spans [0, x[i]); x[1] = r, x[256] = 0
  std::array<double, layers + 1> fx; //!< exp(-x^2/2) at x[i]
};

inline double density(double x) {
  return std::exp(-0.5 * x * x);
}

inline Tables make_tables() {
  Tables t;
  t.x[0] = layer_area / density(tail_start); // the base layer with its tail as one strip
  t.x[1] = tail_start;
  for (int i = 1; i < layers - 1; ++i)
    t.x[i + 1] = std::sqrt(-2.0 * std::log(layer_area / t.x[i] + density(t.x[i])));
  t.x[layers] = 0;
  for (int i = 0; i <= layers; ++i)
    t.fx[i] = density(t.x[i]);
  return t;
}

inline const Tables& tables() {
  static const Tables t = make_tables();
  return t;
}

// A standard normal deviate from a source of 32-bit words and of uniforms
// in (0, 1) (the rare tail and wedge draws).
template <class Source> double gaussian(Source& source) {
  const Tables& t = tables();
  for (;;) {
    const std::uint32_t word = source.word();
    const int i = int(word & (layers - 1));
    const double u = double(word >> 8) * 0x1p-23 - 1.0; // [-1, 1)
    const double x = u * t.x[i];
    if (std::fabs(x) < t.x[i + 1])
      return x;
    if (i == 0) {
      // The tail beyond r, by Marsaglia's method (1964).
      double a, b;
      do {
        a = -std::log(source.uniform()) / tail_start;
        b = -std::log(source.uniform());
      } while (b + b < a * a);
      return u > 0 ? tail_start + a : -(tail_start + a);
    }
    if (t.fx[i] + source.uniform() * (t.fx[i + 1] - t.fx[i]) < density(x))
      return x;
  }
}

} // namespace ziggurat
