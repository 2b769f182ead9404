#include "qmc/dmc.h"

#include <algorithm>
#include <cmath>

#include "qmc/comb.h"
#include "qmc/growth_product.h"
#include "qmc/walk_series.h"
#include "qmc/walk_steps.h"
#include "stats/running_moments.h"

namespace {

// A step whose population grows or shrinks this much at once has met a
// local energy far out of line: its numbers are not the ground state's.
constexpr double growth_limit = 100.0;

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
  restart_walkers(p, move, ensemble);
  const std::size_t population = ensemble.size();
  const double tau = settings.time_step;
  const double memory = settings.feedback_time / tau; // steps of the moving average
  // At least the step's own growth: a span of 0 is the plain renormalised walk.
  GrowthProduct product(
      std::max<std::size_t>(1, std::size_t(std::ceil(settings.correction_time / tau))));
  std::vector<double> weights(population);
  std::vector<WalkerState> next(population);

  WalkResult result;
  WalkSeries series(settings, control.progress ? &control.progress->energy_error : nullptr);
  RunningMoments local_energy, production_energy;
  double acceptance = 0, proposed = 0, accepted = 0;
  double reference = mean_local_energy(ensemble); // E_T [eV]
  for (std::int64_t step = 0;; ++step) {
    const bool production = step >= settings.equilibration_steps;
    const double tau_eff = proposed > 0 ? tau * accepted / proposed : tau;
    double weighted_energy = 0, total = 0;
    for (std::size_t i = 0; i < population; ++i) {
      WalkerState& walker = ensemble[i];
      const MoveOutcome m = move(walker, stream);
      result.nonfinite_walker_steps += m.nonfinite;
      acceptance += m.acceptance;
      proposed += m.proposed_squared;
      accepted += m.acceptance * m.proposed_squared;
      // (E_T - Sbar): the local energy's distance from E_T, cut where the drift is.
      const double old_s = (reference - m.old_elocal) * m.old_ratio;
      const double new_s = (reference - m.new_elocal) * m.new_ratio;
      const double mean_s = 0.5 * (old_s + m.acceptance * new_s + (1.0 - m.acceptance) * old_s);
      weights[i] = std::exp(tau_eff * mean_s);
      const double e = m.acceptance * m.new_elocal + (1.0 - m.acceptance) * m.old_elocal;
      weighted_energy += weights[i] * e;
      total += weights[i];
      if (production)
        local_energy.add(walker.elocal, weights[i]);
    }
    if (!count_step(std::int64_t(population), control, result))
      break;
    const double growth = total / double(population);
    if (!(growth < growth_limit && growth > 1.0 / growth_limit)) {
      result.failed = true;
      result.note = growth > 1.0 ? "population exploded" : "population collapsed";
      break;
    }
    const double energy = weighted_energy / total;
    const double step_weight = product.add(growth);

    // Offspring in parent order, each of weight 1 again.
    const std::vector<std::size_t> parents = comb(weights, population, stream.uniform());
    for (std::size_t i = 0; i < population; ++i)
      next[i] = ensemble[parents[i]];
    ensemble.swap(next);

    if (!production) {
      reference += (energy - reference) / memory;
      if (control.cancelled()) {
        result.cancelled = true;
        break;
      }
      continue;
    }
    production_energy.add(energy, step_weight);
    reference = production_energy.mean();
    series.add(energy, step_weight);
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
