#include "walk/branching.h"

#include <algorithm>
#include <cmath>

namespace {

// A step whose population grows or shrinks this much at once has met a
// local energy far out of line: its numbers are not the ground state's.
constexpr double growth_limit = 100.0;

} // namespace

// At least the step's own growth: a span of 0 is the plain renormalised walk.
double growth_factors_kept(const WalkSettings& s) {
  return std::max(1.0, std::ceil(s.correction_time / s.time_step));
}

BranchingEngine::BranchingEngine(const WalkSettings& settings, double initial_reference)
    : reference_(initial_reference), memory_(settings.feedback_time / settings.time_step),
      product_(std::size_t(growth_factors_kept(settings))) {}

BranchedStep BranchingEngine::branch(Population& population, const StepSums& sums, double u) {
  BranchedStep step;
  const double growth = sums.weight / double(population.size());
  if (!(growth < growth_limit && growth > 1.0 / growth_limit)) {
    step.failure = growth > 1.0 ? "population exploded" : "population collapsed";
    return step;
  }
  step.energy = sums.weighted_energy / sums.weight;
  step.weight = product_.add(growth);
  // Offspring in parent order; the weights are 1 again until the next step's.
  population.reconfigure(u);
  return step;
}
