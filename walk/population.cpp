#include "walk/population.h"

#include "walk/comb.h"
#include "walk/move.h"

Population::Population(WalkerBatch positions)
    : positions_(std::move(positions)),
      state_(state_column::count(positions_.particles()), positions_.size()),
      weights_(positions_.size(), 1.0) {}

void Population::restart(const DriftDiffusionMove& move) {
  move.states(positions_, state_);
}

double Population::mean_local_energy() const {
  double sum = 0;
  for (double e : state_.column(state_column::local_energy))
    sum += e;
  return sum / double(size());
}

void Population::reconfigure(double u) {
  const std::vector<std::size_t> parents = comb(weights_, size(), u);
  next_positions_.columns().gather(positions_.columns(), parents);
  next_state_.gather(state_, parents);
  std::swap(positions_, next_positions_);
  std::swap(state_, next_state_);
  for (double& w : weights_)
    w = 1.0;
}
