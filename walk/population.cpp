/*
 * Keeps walkers, states and weights in step: the constructor only sizes the state columns, so
 * restart must fill them before they are read, and reconfigure replaces dropped walkers by copies.
 */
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
  comb_copies(weights_, size(), u, copies_);
  in_place_sources(copies_, source_, comb_scratch_);
  const std::vector<std::size_t>& source = source_;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == i)
      continue;
    // Position and state are copied together, so the new walker needs no fresh evaluation of the
    // trial function.
    positions_.columns().copy_row(i, positions_.columns(), source[i]);
    state_.copy_row(i, state_, source[i]);
  }
  positions_.fill_padding();
  state_.fill_padding();
  for (double& w : weights_)
    w = 1.0;
}
