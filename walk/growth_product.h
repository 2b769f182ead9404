// The product of the last T growth factors of a population, kept as the
// sum of their logarithms in a ring: the weight that undoes the last T
// renormalisations of a DMC step's energy.
#pragma once

#include <cstddef>
#include <vector>

#include "simd/portable_math.h"

class GrowthProduct {
public:
  explicit GrowthProduct(std::size_t length) : logs_(length, 0.0) {}

  // Adds G_t, forgets G_(t-T), and returns the product of the last T.
  double add(double growth) {
    const double log_growth = portable::log(growth);
    sum_ += log_growth - logs_[next_];
    logs_[next_] = log_growth;
    next_ = (next_ + 1) % logs_.size();
    return portable::exp(sum_);
  }

  template <class Archive> void serialise(Archive& archive) {
    archive(logs_, next_, sum_);
    archive.require(next_ < logs_.size(), "a growth ring's next place is not in it");
  }

private:
  std::vector<double> logs_;
  std::size_t next_ = 0;
  double sum_ = 0;
};
