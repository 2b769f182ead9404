#include "walk/dmc.h"

#include <algorithm>
#include <cmath>

#include "walk/walk_steps.h"

namespace {

Population restarted(const DriftDiffusionMove& move, std::vector<WalkerState> ensemble) {
  Population population(std::move(ensemble));
  population.restart(move);
  return population;
}

} // namespace

DmcWalk::DmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings,
                 std::vector<WalkerState> ensemble, PhiloxStream stream)
    : settings_(settings), move_(trial, settings.time_step), weight_(settings, trial.molecule()),
      population_(restarted(move_, std::move(ensemble))),
      engine_(settings, population_.mean_local_energy()), stream_(stream),
      stopping_rule_(settings, true) {}

bool DmcWalk::step(const WalkControl& control) {
  const bool production = steps_ >= settings_.equilibration_steps;
  // The time step itself until the first moves are measured.
  const double measured = moves_.effective_time_step(settings_.time_step);
  const double effective_time_step = std::isnan(measured) ? settings_.time_step : measured;
  StepSums sums;
  std::span<double> weights = population_.weights();
  for (std::size_t i = 0; i < population_.size(); ++i) {
    WalkerState& walker = population_[i];
    const MoveOutcome m = move_(walker, stream_);
    result_.nonfinite_walker_steps += m.nonfinite;
    moves_.add(m);
    if (production)
      production_moves_.add(m);
    weights[i] = weight_(m, engine_.reference(), effective_time_step);
    sums.add(weights[i], m.expected_local_energy());
    if (production)
      local_energy_.add(walker.local_energy, weights[i]);
  }
  ++steps_;
  if (!count_step(std::int64_t(population_.size()), control, result_))
    return false;
  const BranchedStep branched = engine_.branch(population_, sums, stream_);
  if (branched.failure) {
    result_.failed = true;
    result_.note = branched.failure;
    return false;
  }
  if (!production) {
    engine_.equilibrate(branched.energy);
    if (control.cancelled()) {
      result_.cancelled = true;
      return false;
    }
    return true;
  }
  series_.add(branched.energy, branched.weight);
  return !stopping_rule_.finished(series_, control, result_);
}

WalkResult DmcWalk::result() const {
  WalkResult result = result_;
  const auto population = std::int64_t(population_.size());
  result.equilibration_steps =
      std::min(result.walker_steps / population, settings_.equilibration_steps);
  result.steps = series_.steps();
  result.effective_time_step = moves_.effective_time_step(settings_.time_step);
  result.acceptance = production_moves_.acceptance();
  if (result.steps > 0) {
    result.energy = series_.estimate();
    result.variance = local_energy_.variance();
  }
  return result;
}

WalkResult run_dmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   std::vector<WalkerState> ensemble, PhiloxStream stream,
                   const WalkControl& control) {
  DmcWalk walk(trial, settings, std::move(ensemble), stream);
  while (walk.step(control)) {
  }
  return walk.result();
}
