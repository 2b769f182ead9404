// The loops of a drift-diffusion move over a batch of walkers (move.h),
// built for every vector path (simd/vector_path.h), without branches
// inside: the proposal, the capped drift at it, the accept/reject with the
// Green's functions' ratio, and DMC's weight factor. Plain pointers and
// numbers only cross into a path's unit; every column has `rows` rows, a
// multiple of simd::lane_rows.
#pragma once

#include <cstddef>

#include "simd/vector_path.h"

inline constexpr std::size_t most_moving_particles = 4; //!< two electrons, two nuclei
inline constexpr std::size_t most_coordinates = 3 * most_moving_particles;

// x' = x + t vbar + sqrt(t) chi, coordinate by coordinate, t that of its particle.
struct ProposalColumns {
  std::size_t rows = 0, coordinates = 0;
  const double* position[most_coordinates] = {};
  const double* drift[most_coordinates] = {};
  const double* gaussian[most_coordinates] = {};
  double* proposed[most_coordinates] = {};
  double variance[most_coordinates] = {};  //!< t of the coordinate's particle [Angstrom^2]
  double deviation[most_coordinates] = {}; //!< sqrt(t)
};

// vbar and |vbar|/|v| from grad ln psi: the electrons' capped (capped_drift.h),
// any further particle's v itself. Two electrons alone are capped about
// the fixed nuclei at -half_distance and +half_distance on z; electrons
// (one or two) with one or two nuclei after them, about the nearer
// nucleus where it stands.
struct DriftColumns {
  std::size_t rows = 0, coordinates = 0, electrons = 2;
  const double* position[most_coordinates] = {};
  const double* gradient[most_coordinates] = {};
  double* drift[most_coordinates] = {};
  double* ratio = nullptr;
  double half_distance = 0, inverse_bohr = 0;
  double electron_variance = 0; //!< hbm tau
};

// The accept/reject of every walker's proposal, and the walker made the
// proposal where accepted: its position and state columns selected.
struct AcceptColumns {
  std::size_t rows = 0, coordinates = 0, state_columns = 0;
  const double* uniform = nullptr;
  double* position[most_coordinates] = {};
  const double* proposed[most_coordinates] = {};
  double* state[3 + most_coordinates] = {};            //!< ln psi, E_L, ratio, vbar: the walker's
  const double* next[3 + most_coordinates] = {};       //!< the same at the proposals
  double variance[most_coordinates] = {};              //!< t [Angstrom^2]
  double half_inverse_variance[most_coordinates] = {}; //!< 1 / (2 t)
  double mass[most_coordinates] = {};                  //!< [electron masses]
  // The outcomes, per walker.
  double* acceptance = nullptr;
  double* proposed_squared = nullptr; //!< sum of mass |R' - R|^2 [Angstrom^2]
  double* old_energy = nullptr;
  double* old_ratio = nullptr;
  double* new_energy = nullptr; //!< at R', or at R where not finite
  double* new_ratio = nullptr;
  double* nonfinite = nullptr; //!< 1 where the proposal's E_L or ln psi was not finite, else 0
  double* accepted = nullptr;  //!< 1 where the walker took the proposal, else 0
};

// DMC's weight factors: UNR's (unr_weight.h) or, with cutoff > 0, ZSGMA's
// (zsgma_weight.h), and the expected local energy after the draw.
struct WeightColumns {
  std::size_t rows = 0;
  const double *acceptance = nullptr, *old_energy = nullptr, *old_ratio = nullptr,
               *new_energy = nullptr, *new_ratio = nullptr;
  double* weight = nullptr;
  double* expected_energy = nullptr;
  double reference = 0, effective_time_step = 0;
  double cutoff = 0; //!< ZSGMA's E_cut [eV]; 0: UNR's cut
};

struct MoveKernels {
  void (*propose)(const ProposalColumns&);
  void (*capped_drift)(const DriftColumns&);
  void (*accept)(const AcceptColumns&);
  void (*weights)(const WeightColumns&);
};

// The kernels of the vector path taken (defined beside the move).
const MoveKernels& move_kernels();

MoveKernels move_kernels_sse2();
MoveKernels move_kernels_avx2();
MoveKernels move_kernels_avx512();
