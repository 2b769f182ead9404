// A running weighted mean and variance, one value at a time, in double:
// West's weighted form of Welford's update (D. H. D. West, Commun. ACM 22,
// 532 (1979)), which never subtracts two large sums of squares. The weight
// of a value counts what it averages (a step's total walker weight; 1 for a
// VMC step), so a value of weight w has variance proportional to 1/w.
#pragma once

#include <cstdint>
#include <limits>

class RunningMoments {
public:
  // weight > 0 (not checked here: see blocking_analysis for the checks).
  void add(double value, double weight = 1.0) {
    const double total = weight_ + weight;
    const double deviation = value - mean_;
    mean_ += deviation * (weight / total);
    // w (x - old mean)(x - new mean) = w W_old/W_new (x - old mean)^2.
    squared_deviations_ += weight * deviation * (value - mean_);
    weight_ = total;
    ++count_;
  }

  // Many values at once, given by their count, total weight, weighted mean
  // and sum w (x - mean)^2 (Chan, Golub and LeVeque's pairwise update):
  // the same moments as adding them one by one, to rounding.
  void add(std::int64_t count, double weight, double mean, double squared_deviations) {
    if (count == 0)
      return;
    const double total = weight_ + weight;
    const double deviation = mean - mean_;
    mean_ += deviation * (weight / total);
    squared_deviations_ += squared_deviations + deviation * deviation * (weight_ * weight / total);
    weight_ = total;
    count_ += count;
  }

  std::int64_t count() const { return count_; }
  double weight() const { return weight_; }
  double mean() const { return count_ > 0 ? mean_ : nan(); }
  // sum w (x - mean)^2.
  double squared_deviations() const { return squared_deviations_; }

  // n/(n - 1) sum w (x - mean)^2 / sum w: the sample variance for unit
  // weights; variance()/n is the square of the naive standard error below.
  double variance() const {
    if (count_ < 2)
      return nan();
    return squared_deviations_ / weight_ * (double(count_) / double(count_ - 1));
  }

  // sum w (x - mean)^2 / ((n - 1) sum w): the variance of the weighted mean
  // of n independent values whose variances go as 1/w. It is unbiased under
  // that model, with n - 1 degrees of freedom, whatever the spread of the
  // weights: E[sum w (x - mean)^2] = n c - c for var(x) = c/w.
  double variance_of_mean() const {
    if (count_ < 2)
      return nan();
    return squared_deviations_ / (double(count_ - 1) * weight_);
  }

  // Every field, for an archive that writes or reads them (a checkpoint).
  template <class Archive> void serialise(Archive& archive) {
    archive(count_, weight_, mean_, squared_deviations_);
  }

private:
  static double nan() { return std::numeric_limits<double>::quiet_NaN(); }

  std::int64_t count_ = 0;
  double weight_ = 0;
  double mean_ = 0;
  double squared_deviations_ = 0;
};
