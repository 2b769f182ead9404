// What a QMC walk keeps of each walker between steps: its position, and
// what the trial function gives there, so that a move evaluates the trial
// function once, at the proposed position only.
#pragma once

#include "qmc/capped_drift.h"
#include "wavefn/trial_parameters.h"
#include "wavefn/walker.h"

struct WalkerState {
  Walker position;
  double psi;        //!< trial function, unnormalised
  double elocal;     //!< local energy [eV]
  CappedDrift drift; //!< at diffusion_time of the walk
};

// The trial function's values at a position, from one evaluation of its
// distances and orbitals (wavefn's radial values, local energy and drift).
struct TrialPoint {
  double psi;
  double elocal;
  Velocity velocity; //!< grad ln psi [1/Angstrom]
};

TrialPoint trial_point(const TrialParameters& p, const Walker& position);

// The state at a position for moves of diffusion time hbm tau [Angstrom^2].
WalkerState walker_state(const TrialParameters& p, const Walker& position, double diffusion_time);
