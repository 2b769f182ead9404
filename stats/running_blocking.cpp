#include "stats/running_blocking.h"

#include <cmath>

void RunningBlocking::add(double value, double weight) {
  ++samples_;
  nonfinite_value_ = nonfinite_value_ || !std::isfinite(value);
  bad_weight_ = bad_weight_ || !(weight > 0) || !std::isfinite(weight);
  double mean = value;
  for (std::size_t k = 0;; ++k) {
    if (k == levels_.size())
      levels_.emplace_back();
    Level& level = levels_[k];
    level.blocks.add(mean, weight);
    if (!level.waiting) {
      level.waiting = true;
      level.waiting_mean = mean;
      level.waiting_weight = weight;
      return;
    }
    // The pair's mean as reblock forms it, the earlier block first.
    const double w0 = level.waiting_weight, w1 = weight;
    const double w = w0 + w1;
    mean = (w0 * level.waiting_mean + w1 * mean) / w;
    weight = w;
    level.waiting = false;
  }
}

std::vector<BlockingLevel> RunningBlocking::levels() const {
  std::vector<BlockingLevel> table;
  std::int64_t block_size = 1;
  for (const Level& level : levels_) {
    if (level.blocks.count() < 2)
      break;
    table.push_back(blocking_level(block_size, level.blocks));
    block_size *= 2;
  }
  return table;
}

BlockingAnalysis RunningBlocking::analysis(std::int64_t least_block_size) const {
  if (nonfinite_value_ || bad_weight_) {
    BlockingAnalysis unusable;
    unusable.estimate.samples = samples_;
    unusable.estimate.note = nonfinite_value_ ? nonfinite_value_note : bad_weight_note;
    return unusable;
  }
  return blocking_analysis_of(levels_.empty() ? RunningMoments{} : levels_[0].blocks, levels(),
                              least_block_size);
}
