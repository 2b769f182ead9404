// The production series of a walk: one energy per step with the step's
// weight, and the blocking estimate of its mean. Gathered value by value
// (stats/running_blocking.h), so a walk of any length holds a few hundred
// numbers of it, which a checkpoint saves, and a look at the error costs
// O(log steps). It also keeps the step at which a look first found its
// error reliable, for the stopping rule (stopping_rule.h).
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

  // The estimate now, remembered if it is the first reliable one.
  Estimate look() {
    Estimate e = estimate();
    if (e.reliable && reliable_since_ < 0)
      reliable_since_ = steps();
    return e;
  }
  // The steps at the first look that found the error reliable; -1 before.
  std::int64_t reliable_since() const { return reliable_since_; }
  // Whether a look found the error reliable at half the series or earlier.
  bool reliable_for_half() const { return reliable_since_ >= 0 && 2 * reliable_since_ <= steps(); }

  // A series saved before looks were remembered reads as never looked at.
  template <class Archive> void serialise(Archive& archive) {
    archive(blocking_);
    if (archive.version() >= 6)
      archive(reliable_since_);
  }

private:
  RunningBlocking blocking_;
  std::int64_t reliable_since_ = -1;
};
