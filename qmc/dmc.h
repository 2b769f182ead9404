// Diffusion Monte Carlo with importance sampling, after C. J. Umrigar,
// M. P. Nightingale and K. J. Runge, J. Chem. Phys. 99, 2865 (1993). Each
// step, every walker makes a drift-diffusion move with accept/reject
// (move.h), and its weight is multiplied by
//   exp(tau_eff (E_T - E_best + (Sbar(R) + <Sbar(R')>)/2)),
//   Sbar(R) = (E_best - E_L(R)) |vbar|/|v|,
// the UNR form that cuts off the weights where the drift is capped, with
// <Sbar(R')> = p Sbar(R') + (1 - p) Sbar(R) the expectation over the
// accept/reject draw. tau_eff = tau <p dR^2>/<dR^2> over the walk so far is
// the time step that the accepted moves actually diffuse by. A comb then
// draws the population back to N walkers of equal weight (comb.h), and
//   E_T = E_best - ln(W/N) / feedback_time
// feeds the total weight W back towards N. E_best is the running estimate
// of the energy: a moving average over the equilibration, the mean of the
// production steps after it. The energy of a step is sum w E_L / sum w
// with the walkers' expected local energies, before the comb, and the
// step's weight in the series is W.
#pragma once

#include <vector>

#include "qmc/move.h"
#include "qmc/results.h"
#include "qmc/settings.h"
#include "qmc/walk_control.h"

// The walk starts from ensemble (a VMC ensemble: psi^2 already).
WalkResult run_dmc(const TrialParameters& p, const WalkSettings& settings,
                   std::vector<WalkerState> ensemble, PhiloxStream& stream,
                   const WalkControl& control);
