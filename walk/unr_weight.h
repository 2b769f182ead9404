// The weight factor of a DMC move in the form of Umrigar, Nightingale and
// Runge, J. Chem. Phys. 99, 2865 (1993):
//   exp(tau_eff (E_T - (Sbar(R) + <Sbar(R')>)/2)),
//   Sbar(R) = E_T - (E_T - E_L(R)) |vbar|/|v|,
// which cuts the weights off where the drift is capped, with <Sbar(R')> =
// p Sbar(R') + (1 - p) Sbar(R) the expectation over the accept/reject draw.
#pragma once

#include <cmath>

#include "walk/move.h"

// reference: E_T [eV]; effective_time_step: tau_eff [1/eV].
inline double unr_weight(const MoveOutcome& m, double reference, double effective_time_step) {
  // (E_T - Sbar): the local energy's distance from E_T, cut where the drift is.
  const double old_s = (reference - m.old_local_energy) * m.old_ratio;
  const double new_s = (reference - m.new_local_energy) * m.new_ratio;
  const double mean_s = 0.5 * (old_s + m.acceptance * new_s + (1.0 - m.acceptance) * old_s);
  return std::exp(effective_time_step * mean_s);
}
