// The weight factor of a DMC move with the local energy's cutoff of A. Zen,
// S. Sorella, M. J. Gillan, A. Michaelides and D. Alfe, Phys. Rev. B 93,
// 241118(R) (2016), Eq. (6), "ZSGMA" in QMCPACK's manual, which gives it
// as E_cut = alpha sqrt(N/tau), alpha = 0.2, N the electrons, in hartree
// units. The factor is UNR's (unr_weight.h) with E_T - E_L limited to
// [-E_cut, E_cut] in place of UNR's cut by |vbar|/|v|: that ratio is the
// whole walker's, so one electron near a nucleus cuts the weight of all,
// and the cut of a system of fragments is not the fragments' cuts; the
// size-consistent E_cut grows as sqrt(N) as the fluctuations of E_L do.
// For H2's two electrons at 0.005/hartree E_cut is 4 hartree (109 eV).
#pragma once

#include <cmath>

inline constexpr double zsgma_alpha = 0.2;
inline constexpr int walker_electrons = 2; //!< a walker holds H2's two

// E_cut [eV] for moves of time step tau [1/eV] in units where the hartree
// is hartree [eV]: alpha sqrt(N/tau) in hartree units is alpha sqrt(N Eh / tau).
inline double zsgma_cutoff(double time_step, double hartree) {
  return zsgma_alpha * std::sqrt(walker_electrons * hartree / time_step);
}

namespace {

// ZSGMA's cut distance: E_T - E_L limited to [-E_cut, E_cut] [eV] (NaN stays NaN).
[[gnu::always_inline]] inline double zsgma_distance(double reference, double local_energy,
                                                    double cutoff) {
  const double d = reference - local_energy;
  return d < -cutoff ? -cutoff : cutoff < d ? cutoff : d;
}

} // namespace
