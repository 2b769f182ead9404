#include "walk/branching.h"

#include <algorithm>
#include <cmath>

namespace {

// A step whose population grows or shrinks this much at once has met a
// local energy far out of line: its numbers are not the ground state's.
constexpr double growth_limit = 100.0;

// At least the step's own growth: a span of 0 is the plain renormalised walk.
std::size_t product_length(const WalkSettings& s) {
  return std::max<std::size_t>(1, std::size_t(std::ceil(s.correction_time / s.time_step)));
}

} // namespace

BranchingEngine::BranchingEngine(const WalkSettings& settings, double initial_reference)
    : reference_(initial_reference), memory_(settings.feedback_time / settings.time_step),
      product_(product_length(settings)) {}

BranchedStep BranchingEngine::branch(Population& population, const StepSums& sums,
                                     PhiloxStream& stream) {
  BranchedStep step;
  const double growth = sums.weight / double(population.size());
  if (!(growth < growth_limit && growth > 1.0 / growth_limit)) {
    step.failure = growth > 1.0 ? "population exploded" : "population collapsed";
    return step;
  }
  step.energy = sums.weighted_energy / sums.weight;
  step.weight = product_.add(growth);
  // Offspring in parent order, each of weight 1 again.
  population.reconfigure(stream.uniform());
  return step;
}
