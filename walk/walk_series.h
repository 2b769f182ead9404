// The production series of a walk: one energy per step with the step's
// weight, and the blocking estimate of its mean. Gathered value by value
// (stats/running_blocking.h), so a walk of any length holds a few hundred
// numbers of it, which a checkpoint saves, and a look at the error costs
// O(log steps).
#pragma once

#include <cstdint>

#include "stats/running_blocking.h"

class WalkSeries {
public:
  void add(double energy, double weight) { blocking_.add(energy, weight); }

  std::int64_t steps() const { return blocking_.samples(); }

  // least_block_size: blocks at least this many steps long.
  Estimate estimate(std::int64_t least_block_size = 1) const {
    return blocking_.estimate(least_block_size);
  }

  template <class Archive> void serialise(Archive& archive) { archive(blocking_); }

private:
  RunningBlocking blocking_;
};
