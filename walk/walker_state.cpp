#include "walk/walker_state.h"

WalkerState walker_state(const TrialWaveFunction& trial, const Walker& position,
                         double diffusion_variance) {
  const TrialPoint point = trial.at(position);
  const Molecule& m = trial.molecule();
  return {position, point.log_psi, point.local_energy,
          capped_drift(position, point.gradient, m.half_distance(), m.bohr(), diffusion_variance)};
}
