#include "walk/vmc.h"

#include <algorithm>

#include "walk/walk_steps.h"

std::vector<WalkerState> initial_ensemble(const DriftDiffusionMove& move, int walkers,
                                          PhiloxStream& stream) {
  const Molecule& m = move.trial().molecule();
  std::vector<WalkerState> ensemble;
  ensemble.reserve(std::size_t(walkers));
  for (int i = 0; i < walkers; ++i) {
    const double side = stream.uniform() < 0.5 ? -1.0 : 1.0;
    Walker position;
    for (int k = 0; k < 6; ++k)
      position[k] = float(m.bohr() * stream.gaussian());
    position[2] = float(position[2] + side * m.half_distance());
    position[5] = float(position[5] - side * m.half_distance());
    ensemble.push_back(move.state_at(position));
  }
  return ensemble;
}

VmcWalk::VmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings,
                 std::vector<WalkerState> ensemble, PhiloxStream stream)
    : settings_(settings), move_(trial, settings.time_step), population_(std::move(ensemble)),
      stream_(stream), stopping_rule_(settings, false) {
  population_.restart(move_);
}

bool VmcWalk::step(const WalkControl& control) {
  const bool production = steps_ >= settings_.equilibration_steps;
  if (production && settings_.steps == 0)
    return false;
  double energy = 0;
  for (std::size_t i = 0; i < population_.size(); ++i) {
    WalkerState& walker = population_[i];
    const MoveOutcome m = move_(walker, stream_);
    result_.nonfinite_walker_steps += m.nonfinite;
    if (!production)
      continue;
    energy += m.expected_local_energy();
    local_energy_.add(walker.local_energy);
    production_moves_.add(m);
  }
  ++steps_;
  if (!count_step(std::int64_t(population_.size()), control, result_))
    return false;
  if (!production) {
    if (control.cancelled()) {
      result_.cancelled = true;
      return false;
    }
    return true;
  }
  series_.add(energy / double(population_.size()), 1.0);
  return !stopping_rule_.finished(series_, control, result_);
}

WalkResult VmcWalk::result() const {
  WalkResult result = result_;
  result.equilibration_steps = std::min(result.walker_steps / std::int64_t(population_.size()),
                                        settings_.equilibration_steps);
  result.steps = series_.steps();
  if (result.steps > 0) {
    result.energy = series_.estimate();
    result.variance = local_energy_.variance();
    result.acceptance = production_moves_.acceptance();
    result.effective_time_step = production_moves_.effective_time_step(settings_.time_step);
  }
  return result;
}

WalkResult run_vmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   std::vector<WalkerState>& ensemble, PhiloxStream stream,
                   const WalkControl& control) {
  VmcWalk walk(trial, settings, std::move(ensemble), stream);
  while (walk.step(control)) {
  }
  ensemble = walk.ensemble();
  return walk.result();
}
