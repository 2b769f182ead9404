// What a QMC walk keeps of each walker between steps: its position, and
// what the trial function gives there, so that a move evaluates the trial
// function once, at the proposed position only.
#pragma once

#include "model/trial_wave_function.h"
#include "walk/capped_drift.h"

struct WalkerState {
  Walker position;
  double log_psi;      //!< ln|psi|, unnormalised
  double local_energy; //!< [eV]
  CappedDrift drift;   //!< for moves of the walk's diffusion variance
};

// The state at a position for moves of diffusion variance hbm tau [Angstrom^2].
WalkerState walker_state(const TrialWaveFunction& trial, const Walker& position,
                         double diffusion_variance);
