#include "walk/population.h"

#include "walk/comb.h"

void Population::restart(const DriftDiffusionMove& move) {
  for (WalkerState& walker : walkers_)
    walker = move.state_at(walker.position);
}

double Population::mean_local_energy() const {
  double sum = 0;
  for (const WalkerState& walker : walkers_)
    sum += walker.local_energy;
  return sum / double(walkers_.size());
}

void Population::reconfigure(double u) {
  const std::vector<std::size_t> parents = comb(weights_, walkers_.size(), u);
  for (std::size_t i = 0; i < walkers_.size(); ++i)
    next_[i] = walkers_[parents[i]];
  walkers_.swap(next_);
}
