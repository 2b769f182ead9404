#include "stats/reblocking.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "stats/running_moments.h"

namespace {

BlockingLevel level_of(std::int64_t block_size, const std::vector<double>& means,
                       const std::vector<double>& weights) {
  RunningMoments moments;
  for (std::size_t i = 0; i < means.size(); ++i)
    moments.add(means[i], weights[i]);
  return blocking_level(block_size, moments);
}

bool all_finite(std::span<const double> values) {
  for (double x : values)
    if (!std::isfinite(x))
      return false;
  return true;
}

// Also false for NaN.
bool all_positive_and_finite(std::span<const double> weights) {
  for (double w : weights)
    if (!(w > 0) || !std::isfinite(w))
      return false;
  return true;
}

} // namespace

BlockingLevel blocking_level(std::int64_t block_size, const RunningMoments& blocks) {
  const double error = std::sqrt(blocks.variance_of_mean());
  const std::int64_t count = blocks.count();
  return {block_size, count, blocks.mean(), error, error / std::sqrt(2.0 * double(count - 1))};
}

std::vector<BlockingLevel> reblock(std::span<const double> values,
                                   std::span<const double> weights) {
  if (!weights.empty() && weights.size() != values.size())
    throw std::invalid_argument("reblock: as many weights as values are needed");
  if (!all_positive_and_finite(weights))
    throw std::invalid_argument("reblock: every weight must be positive and finite");
  std::vector<double> means(values.begin(), values.end());
  std::vector<double> block_weights(values.size(), 1.0);
  if (!weights.empty())
    block_weights.assign(weights.begin(), weights.end());

  std::vector<BlockingLevel> levels;
  for (std::int64_t block_size = 1; means.size() >= 2; block_size *= 2) {
    levels.push_back(level_of(block_size, means, block_weights));
    // Pair neighbours; an odd last block is left out.
    const std::size_t pairs = means.size() / 2;
    for (std::size_t j = 0; j < pairs; ++j) {
      const double w0 = block_weights[2 * j], w1 = block_weights[2 * j + 1];
      const double w = w0 + w1;
      means[j] = (w0 * means[2 * j] + w1 * means[2 * j + 1]) / w;
      block_weights[j] = w;
    }
    means.resize(pairs);
    block_weights.resize(pairs);
  }
  return levels;
}

std::optional<std::size_t> optimal_level(std::span<const BlockingLevel> levels) {
  if (levels.empty())
    return std::nullopt;
  const double values = double(levels[0].blocks);
  const double naive_error = levels[0].error;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const double b = double(levels[i].block_size);
    const double ratio = (levels[i].error / naive_error) * (levels[i].error / naive_error);
    // False for a NaN ratio (no fluctuation at all).
    if (b * b * b > 2.0 * values * ratio * ratio)
      return i;
  }
  return std::nullopt;
}

LevelError flat_top_error(std::span<const BlockingLevel> levels, std::size_t level) {
  const BlockingLevel& b = levels[level];
  if (level == 0 || b.blocks < 2)
    return {b.error, b.error_of_error};
  const double below = levels[level - 1].error;
  const double squared = std::max(2 * b.error * b.error - below * below, b.error * b.error);
  const double m = double(b.blocks);
  const double share = 2 / (m - 1) - 1 / (2 * m - 1);
  const double relative_variance =
      2 * (m - 1) * share * share + 2 * m / ((2 * m - 1) * (2 * m - 1));
  const double error = std::sqrt(squared);
  // d(error) = d(error^2) / (2 error).
  return {error, error * std::sqrt(relative_variance) / 2};
}

BlockingAnalysis blocking_analysis(std::span<const double> values,
                                   std::span<const double> weights) {
  if (!weights.empty() && weights.size() != values.size())
    throw std::invalid_argument("blocking_analysis: as many weights as values are needed");
  BlockingAnalysis analysis;
  Estimate& e = analysis.estimate;
  e.samples = std::int64_t(values.size());
  if (!all_finite(values)) {
    e.note = nonfinite_value_note;
    return analysis;
  }
  if (!all_positive_and_finite(weights)) {
    e.note = bad_weight_note;
    return analysis;
  }

  RunningMoments all;
  for (std::size_t i = 0; i < values.size(); ++i)
    all.add(values[i], weights.empty() ? 1.0 : weights[i]);
  return blocking_analysis_of(all, values.size() < 2 ? std::vector<BlockingLevel>{}
                                                     : reblock(values, weights));
}

BlockingAnalysis blocking_analysis_of(const RunningMoments& all, std::vector<BlockingLevel> table,
                                      std::int64_t least_block_size) {
  BlockingAnalysis analysis;
  Estimate& e = analysis.estimate;
  e.samples = all.count();
  e.mean = all.mean();
  e.weight = all.weight();
  e.variance_of_data = all.variance();
  const std::string minimum = std::to_string(minimum_blocks);
  if (e.samples < 2) {
    e.note = "too few samples (" + std::to_string(e.samples) + ")";
    return analysis;
  }

  analysis.levels = std::move(table);
  const auto& levels = analysis.levels;
  analysis.chosen = optimal_level(levels);
  if (e.variance_of_data == 0) {
    e.note = "no fluctuation: every value the same";
    analysis.chosen = 0;
  } else if (e.samples < minimum_blocks) {
    e.note = "too few samples (" + std::to_string(e.samples) + " < " + minimum + ")";
    analysis.chosen = 0;
  } else if (!analysis.chosen) {
    e.note = "no block size meets the criterion: correlated over the whole series, "
             "the error a lower bound";
    std::size_t largest = 0;
    for (std::size_t i = 0; i < levels.size() && levels[i].blocks >= minimum_blocks; ++i)
      if (levels[i].error > levels[largest].error)
        largest = i;
    analysis.chosen = largest;
  } else if (levels[*analysis.chosen].blocks < minimum_blocks) {
    e.note = "too few blocks (" + std::to_string(levels[*analysis.chosen].blocks) + " < " +
             minimum + ") at the block size the criterion chooses";
  }

  if (e.note.empty() && levels[*analysis.chosen].block_size < least_block_size) {
    std::size_t level = *analysis.chosen;
    while (level + 1 < levels.size() && levels[level].block_size < least_block_size)
      ++level;
    analysis.chosen = level;
    if (levels[level].block_size < least_block_size || levels[level].blocks < minimum_blocks)
      e.note = "too few blocks of " + std::to_string(least_block_size) +
               " steps, the least the slow correlation needs (" +
               std::to_string(levels[level].blocks) + " < " + minimum + ")";
  }
  const BlockingLevel& chosen = levels[*analysis.chosen];
  const LevelError error = flat_top_error(levels, *analysis.chosen);
  e.error = error.error;
  e.error_of_error = error.error_of_error;
  e.block_size = chosen.block_size;
  e.blocks = chosen.blocks;
  e.autocorrelation_time = e.error * e.error / levels[0].error / levels[0].error;
  e.reliable = e.note.empty();
  return analysis;
}
