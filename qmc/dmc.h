// Diffusion Monte Carlo with importance sampling, after C. J. Umrigar,
// M. P. Nightingale and K. J. Runge, J. Chem. Phys. 99, 2865 (1993). Each
// step, every walker makes a drift-diffusion move with accept/reject
// (move.h), and its weight is multiplied by
//   exp(tau_eff (E_T - (Sbar(R) + <Sbar(R')>)/2)),
//   Sbar(R) = E_T - (E_T - E_L(R)) |vbar|/|v|,
// the UNR form that cuts the weights off where the drift is capped, with
// <Sbar(R')> = p Sbar(R') + (1 - p) Sbar(R) the expectation over the
// accept/reject draw. tau_eff = tau <p dR^2>/<dR^2> over the walk so far is
// the time step that the accepted moves actually diffuse by. The reference
// energy E_T is the running estimate of the energy, fed back each step: a
// moving average over the equilibration, the mean of the production steps
// after it.
//
// Population control. A comb draws the population back to N walkers of
// weight 1 each step (comb.h), which divides every weight by the step's
// growth G_t = sum w / N. That renormalisation biases the energy by O(1/N);
// the product of the last T growth factors, Pi_t = G_t G_(t-1) ...
// G_(t-T+1), puts back what it took (UNR, Sec. IV), and is the step's
// weight in the series: E = sum Pi_t E_t / sum Pi_t, with E_t = sum w E_L /
// sum w over the walkers' expected local energies, before the comb.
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
