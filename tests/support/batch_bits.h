// The bits a trial function gives over a batch of walkers: each walker
// alone the bits it gives among others (lanes are independent), and every
// vector path the processor has the bits of SSE2's.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/trial_wave_function.h"
#include "model/walker_batch.h"
#include "simd/columns.h"
#include "simd/vector_path.h"

namespace testing_support {

inline bool same_bits(const double* a, const double* b, std::size_t n) {
  return std::memcmp(a, b, n * sizeof(double)) == 0;
}

// configurations: each with its name; batch_of: a batch of some of them.
template <class Trial, class Configuration, class BatchOf>
void expect_each_walker_alone_as_among_others(const Trial& trial,
                                              const std::vector<Configuration>& configurations,
                                              BatchOf batch_of) {
  TrialValues all, one;
  Columns all_derivatives, one_derivatives;
  trial.evaluate(batch_of(configurations), all, &all_derivatives);
  for (std::size_t i = 0; i < configurations.size(); ++i) {
    trial.evaluate(batch_of(std::vector<Configuration>{configurations[i]}), one, &one_derivatives);
    for (std::size_t col = 0; col < all.columns().columns(); ++col)
      EXPECT_TRUE(same_bits(&all.columns()[col][i], one.columns()[col], 1))
          << configurations[i].name << ", column " << col;
    for (std::size_t k = 0; k < all_derivatives.columns(); ++k)
      EXPECT_TRUE(same_bits(&all_derivatives[k][i], one_derivatives[k], 1))
          << configurations[i].name << ", parameter " << k;
  }
}

template <class Trial>
void expect_every_vector_path_alike(const Trial& trial, const WalkerBatch& positions) {
  const VectorPath taken = vector_path();
  TrialValues first, values;
  Columns first_derivatives, derivatives;
  use_vector_path(VectorPath::sse2);
  trial.evaluate(positions, first, &first_derivatives);
  for (VectorPath path : vector_paths) {
    if (!supported(path))
      continue;
    use_vector_path(path);
    trial.evaluate(positions, values, &derivatives);
    const std::size_t n = positions.size();
    for (std::size_t col = 0; col < values.columns().columns(); ++col)
      EXPECT_TRUE(same_bits(values.columns()[col], first.columns()[col], n))
          << path_name(path) << ", column " << col;
    for (std::size_t k = 0; k < derivatives.columns(); ++k)
      EXPECT_TRUE(same_bits(derivatives[k], first_derivatives[k], n))
          << path_name(path) << ", parameter " << k;
  }
  use_vector_path(taken);
}

} // namespace testing_support
