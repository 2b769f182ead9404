#include "qmc/move.h"

#include <cmath>

DriftDiffusionMove::DriftDiffusionMove(const TrialParameters& p, double time_step)
    : parameters_(p), diffusion_time_(double(p.hbm) * time_step),
      deviation_(std::sqrt(diffusion_time_)), bohr_(double(p.hbm) / p.e2) {}

MoveOutcome DriftDiffusionMove::operator()(WalkerState& walker, PhiloxStream& stream) const {
  const double t = diffusion_time_;
  Walker proposed;
  for (int k = 0; k < 6; ++k)
    proposed[k] =
        float(walker.position[k] + t * walker.drift.velocity[k] + deviation_ * stream.gaussian());
  const double u = stream.uniform();

  MoveOutcome outcome{
      0, 0, false, false, walker.elocal, walker.drift.ratio, walker.elocal, walker.drift.ratio};
  const TrialPoint point = trial_point(parameters_, proposed);
  if (!std::isfinite(point.elocal) || !std::isfinite(point.psi) || point.psi == 0) {
    outcome.nonfinite = true;
    return outcome;
  }
  const CappedDrift drift = capped_drift(proposed, point.velocity, parameters_.shalf, bohr_, t);
  // Both exponents from the float positions actually taken.
  double forward = 0, backward = 0, squared = 0;
  for (int k = 0; k < 6; ++k) {
    const double step = double(proposed[k]) - walker.position[k];
    const double there = step - t * walker.drift.velocity[k];
    const double back = -step - t * drift.velocity[k];
    forward += there * there;
    backward += back * back;
    squared += step * step;
  }
  const double psi_ratio = point.psi / walker.psi;
  const double ratio = psi_ratio * psi_ratio * std::exp((forward - backward) / (2.0 * t));
  outcome.acceptance = ratio < 1.0 ? ratio : 1.0;
  outcome.proposed_squared = squared;
  outcome.new_elocal = point.elocal;
  outcome.new_ratio = drift.ratio;
  if (u < outcome.acceptance) {
    outcome.accepted = true;
    walker = {proposed, point.psi, point.elocal, drift};
  }
  return outcome;
}
