#include "walk/move.h"

#include <cmath>

DriftDiffusionMove::DriftDiffusionMove(const TrialWaveFunction& trial, double time_step)
    : trial_(trial), diffusion_variance_(trial.molecule().diffusion_variance(time_step)),
      deviation_(std::sqrt(diffusion_variance_)) {}

MoveOutcome DriftDiffusionMove::operator()(WalkerState& walker, PhiloxStream& stream) const {
  const double t = diffusion_variance_;
  Walker proposed;
  for (int k = 0; k < 6; ++k)
    proposed[k] =
        float(walker.position[k] + t * walker.drift.velocity[k] + deviation_ * stream.gaussian());
  const double u = stream.uniform();

  MoveOutcome outcome{0,
                      0,
                      false,
                      false,
                      walker.local_energy,
                      walker.drift.ratio,
                      walker.local_energy,
                      walker.drift.ratio};
  const WalkerState next = state_at(proposed);
  if (!std::isfinite(next.local_energy) || !std::isfinite(next.log_psi)) {
    outcome.nonfinite = true;
    return outcome;
  }
  // Both exponents from the float positions actually taken.
  double forward = 0, backward = 0, squared = 0;
  for (int k = 0; k < 6; ++k) {
    const double step = double(proposed[k]) - walker.position[k];
    const double there = step - t * walker.drift.velocity[k];
    const double back = -step - t * next.drift.velocity[k];
    forward += there * there;
    backward += back * back;
    squared += step * step;
  }
  const double ratio =
      std::exp(2.0 * (next.log_psi - walker.log_psi) + (forward - backward) / (2.0 * t));
  outcome.acceptance = ratio < 1.0 ? ratio : 1.0;
  outcome.proposed_squared = squared;
  outcome.new_local_energy = next.local_energy;
  outcome.new_ratio = next.drift.ratio;
  if (u < outcome.acceptance) {
    outcome.accepted = true;
    walker = next;
  }
  return outcome;
}
