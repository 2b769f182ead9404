// The weight factor of a DMC move in the form of Umrigar, Nightingale and
// Runge, J. Chem. Phys. 99, 2865 (1993):
//   exp(tau_eff (E_T - (Sbar(R) + <Sbar(R')>)/2)),
//   Sbar(R) = E_T - (E_T - E_L(R)) |vbar|/|v|,
// which cuts the weights off where the drift is capped, with <Sbar(R')> =
// p Sbar(R') + (1 - p) Sbar(R) the expectation over the accept/reject draw.
#pragma once

namespace {

// The exponent's (E_T - (Sbar(R) + <Sbar(R')>)/2) from the cut distances
// E_T - Sbar at R and R' and the acceptance p.
[[gnu::always_inline]] inline double mean_cut_distance(double old_distance, double new_distance,
                                                       double p) {
  return 0.5 * (old_distance + p * new_distance + (1.0 - p) * old_distance);
}

// UNR's cut distance E_T - Sbar = (E_T - E_L) |vbar|/|v| [eV].
[[gnu::always_inline]] inline double unr_distance(double reference, double local_energy,
                                                  double drift_ratio) {
  return (reference - local_energy) * drift_ratio;
}

} // namespace
