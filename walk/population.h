// The walkers of a walk with their weights for the current step. A DMC
// step gives each walker a weight; reconfiguring draws the population back
// to its size with weight 1 each, offspring in parent order (comb.h).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "walk/move.h"
#include "walk/walker_state.h"

class Population {
public:
  explicit Population(std::vector<WalkerState> walkers)
      : walkers_(std::move(walkers)), next_(walkers_.size()), weights_(walkers_.size(), 1.0) {}

  std::size_t size() const { return walkers_.size(); }
  WalkerState& operator[](std::size_t i) { return walkers_[i]; }
  const std::vector<WalkerState>& walkers() const { return walkers_; }
  std::span<double> weights() { return weights_; }

  // Each walker's state taken again for moves of another time step: the
  // drift's cap depends on it, and an ensemble may come from another walk.
  void restart(const DriftDiffusionMove& move);

  double mean_local_energy() const;

  // The comb through the weights at offset u in [0, 1).
  void reconfigure(double u);

  // The walkers and their last weights; the comb's scratch is only sized.
  template <class Archive> void serialise(Archive& archive) {
    archive(walkers_, weights_);
    archive.require(weights_.size() == walkers_.size(),
                    "a population's weights are not one a walker");
    next_.resize(walkers_.size());
  }

private:
  std::vector<WalkerState> walkers_, next_;
  std::vector<double> weights_;
};
