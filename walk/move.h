// One drift-diffusion move of every walker of a population with Metropolis
// acceptance, as in importance-sampled DMC (Umrigar, Nightingale and Runge
// 1993): for each moving particle,
//   r' = r + t vbar(R) + chi,  chi Gaussian of variance t per coordinate,
// t = hbm tau / mass, accepted with probability
//   min(1, psi(R')^2 G(R <- R') / (psi(R)^2 G(R' <- R))),
//   G(R' <- R) = exp(-sum over particles |r' - r - t vbar(R)|^2 / (2 t)).
// With the ratio of the Green's functions the walk samples psi^2 exactly
// for any time step, which is the VMC walk, and keeps the DMC time-step
// error small. A proposal where the local energy or ln psi is not finite
// is rejected and counted. The whole population moves in one pass of the
// vector kernels (move_kernels.h): the proposal, the trial function at it,
// the capped drift, the accept/reject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/trial_wave_function.h"
#include "simd/columns.h"
#include "walk/move_kernels.h"
#include "walk/population.h"

// What one move did to each walker of a population.
class MoveOutcomes {
public:
  // Columns of doubles, per walker.
  enum Column : std::size_t {
    acceptance,       //!< the acceptance probability p
    proposed_squared, //!< sum over particles of mass |r' - r|^2 [Angstrom^2]
    old_energy,       //!< E_L at R [eV]
    old_ratio,        //!< |vbar|/|v| at R
    new_energy,       //!< at R' (at R where not finite) [eV]
    new_ratio,        //!< at R' (at R where not finite)
    nonfinite,        //!< 1 where the proposal's local energy or psi was not finite
    accepted,         //!< 1 where the walker moved
    columns
  };

  std::size_t size() const { return columns_.rows(); }
  const double* operator[](Column c) const { return columns_[c]; }
  double* operator[](Column c) { return columns_[c]; }
  Columns& all() { return columns_; }

  // p E(R') + (1 - p) E(R): the local energy expected after the draw [eV].
  double expected_local_energy(std::size_t i) const {
    const double p = columns_[acceptance][i];
    return p * columns_[new_energy][i] + (1.0 - p) * columns_[old_energy][i];
  }

private:
  Columns columns_;
};

// A step's moves summed in walker order: the acceptance probabilities,
// the squared moves proposed, and those weighted by their acceptance.
struct MoveSums {
  double acceptance = 0, proposed = 0, accepted = 0;
  std::int64_t moves = 0;

  static MoveSums of(const MoveOutcomes& m) {
    MoveSums s;
    const double *p = m[MoveOutcomes::acceptance], *squared = m[MoveOutcomes::proposed_squared];
    for (std::size_t i = 0; i < m.size(); ++i) {
      s.acceptance += p[i];
      s.proposed += squared[i];
      s.accepted += p[i] * squared[i];
    }
    s.moves = std::int64_t(m.size());
    return s;
  }
};

class DriftDiffusionMove {
public:
  // trial outlives the move; time_step tau [1/eV].
  DriftDiffusionMove(const TrialWaveFunction& trial, double time_step);

  const TrialWaveFunction& trial() const { return trial_; }
  double time_step() const { return time_step_; }            //!< tau [1/eV]
  double diffusion_variance() const { return variance_[0]; } //!< an electron's hbm tau [Angstrom^2]
  // Gaussians a walker's move takes: 3 a moving particle; and one uniform.
  std::size_t gaussians() const { return coordinates_; }

  // The state columns (population.h) at positions, for these moves.
  void states(const WalkerBatch& positions, Columns& state) const;

  // Moves every walker of population, or leaves it, by deviates (the
  // Gaussians, then the uniform, of each walker: walker_deviates.h), and
  // says what happened.
  void operator()(Population& population, const Columns& deviates, MoveOutcomes& outcomes) const;

private:
  const TrialWaveFunction& trial_;
  double time_step_;
  std::size_t coordinates_;
  std::size_t electrons_ = 0; //!< the particles before the nuclei
  double variance_[most_coordinates], deviation_[most_coordinates], mass_[most_coordinates];
  // Scratch of the walk this move belongs to, kept between steps.
  mutable WalkerBatch proposed_;
  mutable TrialValues values_;
  mutable Columns next_;
};
