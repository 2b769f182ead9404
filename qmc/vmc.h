// Variational Monte Carlo: the walkers sample psi^2 by drift-diffusion
// moves with accept/reject (see move.h), and the energy is the mean local
// energy, each walker-step counting its expected value p E(R') + (1 - p)
// E(R) over the accept/reject draw, which has the same mean and less noise.
#pragma once

#include <vector>

#include "qmc/move.h"
#include "qmc/results.h"
#include "qmc/settings.h"
#include "qmc/walk_control.h"

// walkers walkers with each electron about one of the protons, electron 1
// on either side at random and electron 2 on the other, spread by the
// orbital length: a start that the equilibration steps make into psi^2.
std::vector<WalkerState> initial_ensemble(const TrialParameters& p, int walkers,
                                          double diffusion_time, PhiloxStream& stream);

// Equilibrates and then samples ensemble, which it leaves at the last step.
WalkResult run_vmc(const TrialParameters& p, const WalkSettings& settings,
                   std::vector<WalkerState>& ensemble, PhiloxStream& stream,
                   const WalkControl& control);
