// The blocking analysis of reblocking.h gathered value by value: each level
// keeps the running moments of its finished blocks and the block waiting
// for its partner, so a series of n values is held in O(log n) numbers and
// its estimate costs O(log n), not a pass over the series. Each block mean
// is formed by the expression reblock uses, from the same blocks in the
// same order, so the analysis is blocking_analysis's to the bit.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/reblocking.h"
#include "stats/running_moments.h"

class RunningBlocking {
public:
  void add(double value, double weight = 1.0);

  std::int64_t samples() const { return samples_; }
  // reblock's table of the values so far.
  std::vector<BlockingLevel> levels() const;
  // least_block_size as blocking_analysis_of takes it.
  BlockingAnalysis analysis(std::int64_t least_block_size = 1) const;
  Estimate estimate(std::int64_t least_block_size = 1) const {
    return analysis(least_block_size).estimate;
  }

  template <class Archive> void serialise(Archive& archive) {
    archive(levels_, samples_, nonfinite_value_, bad_weight_);
  }

private:
  struct Level {
    RunningMoments blocks; //!< of the finished blocks' means, in order
    bool waiting = false;  //!< a block waits for its partner
    double waiting_mean = 0;
    double waiting_weight = 0;

    template <class Archive> void serialise(Archive& archive) {
      archive(blocks, waiting, waiting_mean, waiting_weight);
    }
  };

  std::vector<Level> levels_; //!< block size 2^k at k
  std::int64_t samples_ = 0;
  bool nonfinite_value_ = false;
  bool bad_weight_ = false;
};
