// One drift-diffusion move of a whole walker with Metropolis acceptance, as
// in importance-sampled DMC (Umrigar, Nightingale and Runge 1993):
//   R' = R + t vbar(R) + chi,  chi Gaussian of variance t per coordinate,
// t = hbm tau, accepted with probability
//   min(1, psi(R')^2 G(R <- R') / (psi(R)^2 G(R' <- R))),
//   G(R' <- R) = exp(-|R' - R - t vbar(R)|^2 / (2 t)).
// With the ratio of the Green's functions the walk samples psi^2 exactly
// for any time step, which is the VMC walk, and keeps the DMC time-step
// error small. A proposal where the local energy is not finite is
// rejected and counted.
#pragma once

#include "model/trial_wave_function.h"
#include "random/random_stream.h"
#include "walk/walker_state.h"

struct MoveOutcome {
  double acceptance;       //!< the acceptance probability p
  double proposed_squared; //!< |R' - R|^2 of the proposal [Angstrom^2]
  bool accepted;
  bool nonfinite;          //!< the proposal's local energy or psi was not finite
  double old_local_energy; //!< at R [eV]
  double old_ratio;        //!< |vbar|/|v| at R
  double new_local_energy; //!< at R' (at R when not finite) [eV]
  double new_ratio;        //!< at R' (at R when not finite)

  // The local energy expected after the accept/reject draw [eV].
  double expected_local_energy() const {
    return acceptance * new_local_energy + (1.0 - acceptance) * old_local_energy;
  }
};

class DriftDiffusionMove {
public:
  // trial outlives the move; time_step tau [1/eV].
  DriftDiffusionMove(const TrialWaveFunction& trial, double time_step);

  const TrialWaveFunction& trial() const { return trial_; }
  double diffusion_variance() const { return diffusion_variance_; } //!< hbm tau [Angstrom^2]

  // The walker's state at a position for these moves.
  WalkerState state_at(const Walker& position) const {
    return walker_state(trial_, position, diffusion_variance_);
  }

  // Moves walker (or leaves it) and says what happened.
  MoveOutcome operator()(WalkerState& walker, PhiloxStream& stream) const;

private:
  const TrialWaveFunction& trial_;
  double diffusion_variance_;
  double deviation_; //!< sqrt(t)
};
