/*
 * Lets a single walker go through the batched evaluate(): it is packed as a batch of one, and row
 * 0 of the result columns is read back. The Walker overloads widen to double first and then share
 * the same path. batch_of() packs many two-electron walkers at once.
 */
#include "model/trial_wave_function.h"

namespace {

// The size is checked before the copy; three particles, for example, need 9 coordinates.
WalkerBatch one_walker(std::size_t particles, std::span<const double> position) {
  if (position.size() != 3 * particles)
    throw std::invalid_argument("a walker of this trial function has " +
                                std::to_string(3 * particles) + " coordinates");
  WalkerBatch batch(particles, 1);
  batch.set_position(0, position);
  batch.fill_padding();
  return batch;
}

std::vector<double> widened(const Walker& position) {
  return {position.begin(), position.end()};
}

} // namespace

TrialPoint TrialWaveFunction::at(std::span<const double> position) const {
  const std::size_t particles = this->particles().size();
  TrialValues values;
  // The null pointer leaves out the parameter derivatives.
  evaluate(one_walker(particles, position), values, nullptr);
  TrialPoint point{values.log_psi()[0], values.local_energy()[0], {}};
  for (std::size_t p = 0; p < particles; ++p)
    for (std::size_t k = 0; k < 3; ++k)
      point.gradient.push_back(values.gradient(p, k)[0]);
  return point;
}

TrialPoint TrialWaveFunction::at(const Walker& position) const {
  // The temporary vector lives until the full expression ends, so the span over it stays valid
  // throughout the call.
  return at(widened(position));
}

std::vector<double> TrialWaveFunction::log_derivatives(std::span<const double> position) const {
  TrialValues values;
  Columns derivatives;
  evaluate(one_walker(particles().size(), position), values, &derivatives);
  std::vector<double> d(derivatives.columns());
  for (std::size_t k = 0; k < d.size(); ++k)
    d[k] = derivatives[k][0];
  return d;
}

std::vector<double> TrialWaveFunction::log_derivatives(const Walker& position) const {
  return log_derivatives(widened(position));
}

WalkerBatch batch_of(std::span<const Walker> walkers) {
  WalkerBatch batch(2, walkers.size());
  // Coordinates are spread over one column per particle and axis: c = 4 goes to particle 1, axis
  // 1.
  for (std::size_t i = 0; i < walkers.size(); ++i)
    for (std::size_t c = 0; c < 6; ++c)
      batch.coordinate(c / 3, c % 3)[i] = walkers[i][c];
  batch.fill_padding();
  return batch;
}
