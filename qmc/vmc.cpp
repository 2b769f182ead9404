#include "qmc/vmc.h"

#include "qmc/walk_series.h"
#include "qmc/walk_steps.h"
#include "stats/running_moments.h"

std::vector<WalkerState> initial_ensemble(const TrialParameters& p, int walkers,
                                          double diffusion_time, PhiloxStream& stream) {
  std::vector<WalkerState> ensemble;
  ensemble.reserve(std::size_t(walkers));
  for (int i = 0; i < walkers; ++i) {
    const double side = stream.uniform() < 0.5 ? -1.0 : 1.0;
    Walker position;
    for (int k = 0; k < 6; ++k)
      position[k] = float(p.aorb * stream.gaussian());
    position[2] = float(position[2] + side * p.shalf);
    position[5] = float(position[5] - side * p.shalf);
    ensemble.push_back(walker_state(p, position, diffusion_time));
  }
  return ensemble;
}

WalkResult run_vmc(const TrialParameters& p, const WalkSettings& settings,
                   std::vector<WalkerState>& ensemble, PhiloxStream& stream,
                   const WalkControl& control) {
  const DriftDiffusionMove move(p, settings.time_step);
  restart_walkers(p, move, ensemble);
  WalkResult result;
  WalkSeries series(settings, nullptr);
  RunningMoments local_energy;
  double acceptance = 0, proposed = 0, accepted = 0;
  const double walkers = double(ensemble.size());
  for (std::int64_t step = 0;; ++step) {
    const bool production = step >= settings.equilibration_steps;
    if (production && settings.steps == 0)
      break;
    double energy = 0;
    for (WalkerState& walker : ensemble) {
      const MoveOutcome m = move(walker, stream);
      result.nonfinite_walker_steps += m.nonfinite;
      if (!production)
        continue;
      energy += m.acceptance * m.new_elocal + (1.0 - m.acceptance) * m.old_elocal;
      local_energy.add(walker.elocal);
      acceptance += m.acceptance;
      proposed += m.proposed_squared;
      accepted += m.acceptance * m.proposed_squared;
    }
    if (!count_step(std::int64_t(ensemble.size()), control, result))
      break;
    if (!production) {
      if (control.cancelled()) {
        result.cancelled = true;
        break;
      }
      continue;
    }
    series.add(energy / walkers, 1.0);
    if (series.finished(control, result))
      break;
  }
  result.equilibration_steps =
      std::min(result.walker_steps / std::int64_t(ensemble.size()), settings.equilibration_steps);
  result.steps = series.steps();
  if (result.steps > 0) {
    result.energy = series.estimate();
    result.variance = local_energy.variance();
    result.acceptance = acceptance / (walkers * double(result.steps));
    result.effective_time_step = settings.time_step * accepted / proposed;
  }
  return result;
}
