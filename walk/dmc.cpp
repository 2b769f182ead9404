#include "walk/dmc.h"

#include <algorithm>
#include <cmath>

namespace {

Population restarted(const DriftDiffusionMove& move, WalkerBatch ensemble) {
  Population population(std::move(ensemble));
  population.restart(move);
  return population;
}

} // namespace

DmcWalk::DmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings, WalkerBatch ensemble,
                 const StreamKey& key)
    : settings_(settings), move_(trial, settings.time_step), weight_(settings, trial.molecule()),
      deviates_(key), population_(restarted(move_, std::move(ensemble))),
      engine_(settings, population_.mean_local_energy()),
      course_(settings, true, trial.particles().size()) {}

void DmcWalk::weigh(double effective_time_step) {
  const std::size_t n = population_.size();
  expected_energy_.resize(outcomes_.all().stride());
  std::span<double> weights = population_.weights();
  // The kernel writes whole vectors: the weights' padding goes to scratch.
  weights_scratch_.resize(outcomes_.all().stride());
  WeightColumns w;
  w.rows = outcomes_.all().stride();
  w.acceptance = outcomes_[MoveOutcomes::acceptance];
  w.old_energy = outcomes_[MoveOutcomes::old_energy];
  w.old_ratio = outcomes_[MoveOutcomes::old_ratio];
  w.new_energy = outcomes_[MoveOutcomes::new_energy];
  w.new_ratio = outcomes_[MoveOutcomes::new_ratio];
  w.weight = weights_scratch_.data();
  w.expected_energy = expected_energy_.data();
  w.reference = engine_.reference();
  w.effective_time_step = effective_time_step;
  w.cutoff = weight_.cutoff();
  move_kernels().weights(w);
  std::copy(weights_scratch_.begin(), weights_scratch_.begin() + std::ptrdiff_t(n),
            weights.begin());
}

bool DmcWalk::step(const WalkControl& control) {
  const bool production = course_.in_production();
  // The time step itself until the first moves are measured.
  const double measured = moves_.effective_time_step(settings_.time_step);
  const double effective_time_step = std::isnan(measured) ? settings_.time_step : measured;
  const std::size_t n = population_.size();
  const auto step = std::uint64_t(course_.steps());
  deviates_.draw(step, 0, n, move_.gaussians(), 1, step_deviates_);
  move_(population_, step_deviates_, outcomes_);
  const MoveSums move_sums = MoveSums::of(outcomes_);
  moves_.add(move_sums);
  weigh(effective_time_step);
  std::int64_t nonfinite = 0;
  const double* not_finite = outcomes_[MoveOutcomes::nonfinite];
  StepSums sums;
  const std::span<const double> weights = population_.weights();
  for (std::size_t i = 0; i < n; ++i) {
    nonfinite += not_finite[i] != 0.0;
    sums.add(weights[i], expected_energy_[i]);
  }
  if (production)
    course_.estimate({population_, outcomes_, move_sums, weights});
  if (!course_.moved(std::int64_t(n), nonfinite, control))
    return false;
  const BranchedStep branched = engine_.branch(population_, sums, deviates_.step_uniform(step));
  if (branched.failure) {
    course_.fail(branched.failure);
    return false;
  }
  if (!production) {
    engine_.equilibrate(branched.energy);
    return course_.equilibrated(control);
  }
  return course_.produced(branched.energy, branched.weight, control);
}

WalkResult DmcWalk::result() const {
  WalkResult result = course_.result(std::int64_t(population_.size()));
  // The time step the weights took: every step's moves, the equilibration's too.
  result.put("effective_time_step", moves_.effective_time_step(settings_.time_step));
  return result;
}

WalkResult run_dmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   WalkerBatch ensemble, const StreamKey& key, const WalkControl& control) {
  DmcWalk walk(trial, settings, std::move(ensemble), key);
  while (walk.step(control)) {
  }
  return walk.result();
}
