// The distance of two nuclei that move: its mean over the production
// walker-steps (each with its weight in the step: the mixed estimate in
// DMC), its spread, and its autocorrelation time from the series of each
// step's mean (stats/autocorrelation.h). The nuclei are slow, their
// distance decorrelating over about 1/(E(v=1) - E(v=0)), some 50/hartree
// for H2, far beyond the electrons' correlation; an energy tied to the
// distance is then correlated as long, which the walk's blocking must
// reach past (walk_course.h). The series is kept whole, one number a step.
#pragma once

#include <cmath>
#include <vector>

#include "stats/autocorrelation.h"
#include "stats/reblocking.h"
#include "stats/running_moments.h"
#include "walk/estimator.h"

inline constexpr const char* nuclear_distance_name = "nuclear_distance";         //!< [Angstrom]
inline constexpr const char* nuclear_spread_name = "nuclear_distance_spread";    //!< [Angstrom]
inline constexpr const char* nuclear_time_name = "nuclear_distance_correlation"; //!< [steps]

class NuclearDistance final : public ListedEstimator<NuclearDistance> {
public:
  void add(const WalkStep& step) override {
    const WalkerBatch& x = step.population.positions();
    const std::span<const double> w = step.weights;
    double weight = 0, weighted = 0;
    std::vector<double>& r = distances_;
    r.resize(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
      double squared = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const double d = x.coordinate(2, k)[i] - x.coordinate(3, k)[i];
        squared += d * d;
      }
      r[i] = std::sqrt(squared);
      weight += w[i];
      weighted += w[i] * r[i];
    }
    const double mean = weighted / weight;
    double squares = 0;
    for (std::size_t i = 0; i < w.size(); ++i)
      squares += w[i] * (r[i] - mean) * (r[i] - mean);
    moments_.add(std::int64_t(w.size()), weight, mean, squares);
    series_.push_back(mean);
  }

  void put_estimates(WalkResult& result) const override {
    Estimate distance = blocking_analysis(series_).estimate;
    distance.mean = moments_.mean();
    const AutocorrelationTime t = autocorrelation_time(series_);
    Estimate time;
    time.mean = t.steps;
    time.error = t.error;
    time.samples = std::int64_t(series_.size());
    time.reliable = t.reliable;
    if (!t.reliable)
      time.note = "the walk is shorter than 50 of the nuclei's correlation times";
    result.put(nuclear_distance_name, distance);
    result.put(nuclear_spread_name, std::sqrt(moments_.variance()));
    result.put(nuclear_time_name, time);
  }

  template <class Archive> void fields(Archive& archive) { archive(moments_, series_); }

private:
  RunningMoments moments_;
  std::vector<double> series_;    //!< each production step's mean distance [Angstrom]
  std::vector<double> distances_; //!< scratch
};
