// The moving-nuclei trial function (moving_nuclei_trial.h) over a batch of
// walkers: one loop over the walkers, built for every vector path
// (simd/vector_path.h). Its terms are taken in the few distances each
// depends on (pair_jet.h), joined into ln psi's gradient in the six
// distances and the Hessian's entries of pairs that share a particle (the
// others, and r12 with any other, never enter a Laplacian or are zero),
// and turned into every particle's gradient and Laplacian as
// distance_function.h does. The same formulas as the single walker's
// MovingNucleiTrial::point, in another order of operations. Plain pointers
// and numbers only cross into a path's unit.
#pragma once

#include <cstddef>

#include "simd/vector_path.h"

struct MovingNucleiConstants {
  double hbm, e2, bohr;   //!< [eV Angstrom^2], [eV Angstrom], [Angstrom]
  double reduced[2];      //!< of an electron and each nucleus [electron masses]
  double inverse_mass[4]; //!< electron 1, 2, nucleus A, B [1/electron masses]
  double centre, spread;  //!< the nuclear factor's R_0 and s [Angstrom]
};

struct MovingNucleiColumns {
  std::size_t rows = 0; //!< a multiple of simd::lane_rows
  const double* coordinate[12] = {};
  double* log_psi = nullptr;
  double* local_energy = nullptr;
  double* gradient[12] = {};
  //! d ln psi / dR_0 and d ln psi / ds, or both null.
  double* log_derivative[2] = {};
};

using MovingNucleiKernel = void (*)(const MovingNucleiConstants&, const MovingNucleiColumns&);

void moving_nuclei_values_sse2(const MovingNucleiConstants&, const MovingNucleiColumns&);
void moving_nuclei_values_avx2(const MovingNucleiConstants&, const MovingNucleiColumns&);
void moving_nuclei_values_avx512(const MovingNucleiConstants&, const MovingNucleiColumns&);

inline constexpr OnEveryPath<MovingNucleiKernel> moving_nuclei_values{
    moving_nuclei_values_sse2, moving_nuclei_values_avx2, moving_nuclei_values_avx512};
