#include "qmc/dmc.h"

#include <cmath>

#include "qmc/comb.h"
#include "qmc/walk_series.h"
#include "stats/running_moments.h"

namespace {

// A total weight this far from the population, either way, means the
// reference energy has lost the population: its numbers are not the
// ground state's.
constexpr double weight_limit = 100.0;

struct PopulationControl {
  double best;      //!< E_best [eV]
  double reference; //!< E_T [eV]
};

double mean_local_energy(const std::vector<WalkerState>& ensemble) {
  double sum = 0;
  for (const WalkerState& walker : ensemble)
    sum += walker.elocal;
  return sum / double(ensemble.size());
}

} // namespace

WalkResult run_dmc(const TrialParameters& p, const WalkSettings& settings,
                   std::vector<WalkerState> ensemble, PhiloxStream& stream,
                   const WalkControl& control) {
  const DriftDiffusionMove move(p, settings.time_step);
  for (WalkerState& walker : ensemble)
    walker = walker_state(p, walker.position, move.diffusion_time());
  const std::size_t population = ensemble.size();
  const double tau = settings.time_step;
  const double memory = settings.feedback_time / tau; // steps of the moving average
  std::vector<double> weights(population, 1.0);
  std::vector<WalkerState> next(population);

  WalkResult result;
  WalkSeries series(settings, control.progress ? &control.progress->energy_error : nullptr);
  RunningMoments local_energy, production_energy;
  double acceptance = 0, proposed = 0, accepted = 0;
  PopulationControl control_energy{mean_local_energy(ensemble), 0};
  control_energy.reference = control_energy.best;
  for (std::int64_t step = 0;; ++step) {
    const bool production = step >= settings.equilibration_steps;
    const double tau_eff = proposed > 0 ? tau * accepted / proposed : tau;
    const double best = control_energy.best;
    double weighted_energy = 0, total = 0;
    for (std::size_t i = 0; i < population; ++i) {
      WalkerState& walker = ensemble[i];
      const MoveOutcome m = move(walker, stream);
      result.nonfinite_walker_steps += m.nonfinite;
      acceptance += m.acceptance;
      proposed += m.proposed_squared;
      accepted += m.acceptance * m.proposed_squared;
      const double old_s = (best - m.old_elocal) * m.old_ratio;
      const double new_s = (best - m.new_elocal) * m.new_ratio;
      const double mean_s = 0.5 * (old_s + m.acceptance * new_s + (1.0 - m.acceptance) * old_s);
      weights[i] *= std::exp(tau_eff * (control_energy.reference - best + mean_s));
      const double e = m.acceptance * m.new_elocal + (1.0 - m.acceptance) * m.old_elocal;
      weighted_energy += weights[i] * e;
      total += weights[i];
      if (production)
        local_energy.add(walker.elocal, weights[i]);
    }
    result.walker_steps += std::int64_t(population);
    if (control.progress)
      control.progress->walker_steps.fetch_add(std::int64_t(population), std::memory_order_relaxed);
    if (result.nonfinite_walker_steps > most_nonfinite_walker_steps) {
      result.failed = true;
      result.note = "non-finite local energies";
      break;
    }
    const double relative = total / double(population);
    if (!(relative < weight_limit && relative > 1.0 / weight_limit)) {
      result.failed = true;
      result.note = relative > 1.0 ? "population exploded" : "population collapsed";
      break;
    }
    const double energy = weighted_energy / total;

    // Offspring in parent order, each with the mean weight.
    const std::vector<std::size_t> parents = comb(weights, population, stream.uniform());
    for (std::size_t i = 0; i < population; ++i)
      next[i] = ensemble[parents[i]];
    ensemble.swap(next);
    std::fill(weights.begin(), weights.end(), relative);

    if (production) {
      production_energy.add(energy, total);
      control_energy.best = production_energy.mean();
    } else {
      control_energy.best += (energy - control_energy.best) / memory;
    }
    control_energy.reference = control_energy.best - std::log(relative) / settings.feedback_time;

    if (!production) {
      if (control.cancelled()) {
        result.cancelled = true;
        break;
      }
      continue;
    }
    series.add(energy, total);
    if (series.finished(control, result))
      break;
  }
  result.equilibration_steps =
      std::min(result.walker_steps / std::int64_t(population), settings.equilibration_steps);
  result.steps = series.steps();
  result.effective_time_step = proposed > 0 ? tau * accepted / proposed : Estimate::nan;
  result.acceptance = acceptance / double(result.walker_steps);
  if (result.steps > 0) {
    result.energy = series.estimate();
    result.variance = local_energy.variance();
  }
  return result;
}
