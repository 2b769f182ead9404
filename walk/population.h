// The walkers of a walk as one batch: their positions (model/walker_batch.h),
// what the trial function and the move give there (the state columns), so
// that a move evaluates the trial function once, at the proposed positions
// only, and each walker's weight for the current step. A DMC step gives
// each walker a weight; reconfiguring draws the population back to its
// size (comb.h), in place: a walker the comb keeps keeps its place, and
// its extra copies take those of the walkers dropped.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "model/walker_batch.h"
#include "simd/columns.h"
#include "walk/comb.h"

// The state of each walker, column by column: ln psi, E_L [eV], |vbar|/|v|,
// then the capped drift vbar, 3 a particle [1/Angstrom].
namespace state_column {
inline constexpr std::size_t log_psi = 0, local_energy = 1, drift_ratio = 2, first_drift = 3;
inline constexpr std::size_t count(std::size_t particles) {
  return first_drift + 3 * particles;
}
} // namespace state_column

class DriftDiffusionMove;

class Population {
public:
  Population() = default;
  // The states are left to restart().
  explicit Population(WalkerBatch positions);

  std::size_t size() const { return positions_.size(); }
  std::size_t particles() const { return positions_.particles(); }
  WalkerBatch& positions() { return positions_; }
  const WalkerBatch& positions() const { return positions_; }
  Columns& state() { return state_; }
  const Columns& state() const { return state_; }
  const double* local_energy() const { return state_[state_column::local_energy]; }
  std::span<double> weights() { return weights_; }
  std::span<const double> weights() const { return weights_; }

  // Each walker's state taken again for moves of another time step: the
  // drift's cap depends on it, and an ensemble may come from another walk.
  void restart(const DriftDiffusionMove& move);

  double mean_local_energy() const;

  // The comb through the weights at offset u in [0, 1); every weight 1 again.
  void reconfigure(double u);

  // The positions, states and weights.
  template <class Archive> void serialise(Archive& archive) {
    archive(positions_, state_, weights_);
    archive.require(weights_.size() == positions_.size() && state_.rows() == positions_.size() &&
                        state_.columns() == state_column::count(positions_.particles()),
                    "a population's states or weights are not one a walker");
  }

private:
  WalkerBatch positions_;
  Columns state_;
  std::vector<double> weights_;
  std::vector<std::size_t> copies_, source_; //!< the comb's, kept between steps
  InPlaceScratch comb_scratch_;
};

// What a walk of two electrons holds a walker, in doubles: its position and
// state twice (the comb's copies), its weight, and its move's scratch (the
// proposal, the trial function's values and state there, the deviates, the
// outcomes, the weight and expected energy).
inline constexpr std::size_t population_bytes_a_walker =
    sizeof(double) *
    (2 * 6 + 2 * state_column::count(2) + 1 + 6 + 8 + state_column::count(2) + 7 + 8 + 2);
