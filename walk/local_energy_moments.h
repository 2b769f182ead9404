// The variance of the local energy over a walk's production walker-steps,
// each counted with its weight in the step: of the trial function's E_L in
// VMC, of the weighted population's in DMC. Each step's walkers are summed
// about the step's own mean and merged into the running moments
// (stats/running_moments.h).
#pragma once

#include "stats/running_moments.h"
#include "walk/estimator.h"

class LocalEnergyMoments final : public ListedEstimator<LocalEnergyMoments> {
public:
  void add(const WalkStep& step) override {
    const double* e = step.population.local_energy();
    const std::span<const double> w = step.weights;
    double weight = 0, weighted = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      weight += w[i];
      weighted += w[i] * e[i];
    }
    const double mean = weighted / weight;
    double squares = 0;
    for (std::size_t i = 0; i < w.size(); ++i)
      squares += w[i] * (e[i] - mean) * (e[i] - mean);
    moments_.add(std::int64_t(w.size()), weight, mean, squares);
  }
  void put_estimates(WalkResult& result) const override {
    result.put("variance", moments_.variance());
  }
  template <class Archive> void fields(Archive& archive) { archive(moments_); }

private:
  RunningMoments moments_;
};
