#include "walk/move.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

const MoveKernels& move_kernels() {
  static const OnEveryPath<MoveKernels> kernels{move_kernels_sse2(), move_kernels_avx2(),
                                                move_kernels_avx512()};
  return kernels();
}

DriftDiffusionMove::DriftDiffusionMove(const TrialWaveFunction& trial, double time_step)
    : trial_(trial), time_step_(time_step), coordinates_(3 * trial.particles().size()) {
  const std::span<const Particle> particles = trial.particles();
  while (electrons_ < particles.size() && particles[electrons_].mass == electron.mass &&
         particles[electrons_].charge == electron.charge)
    ++electrons_;
  const std::size_t nuclei = particles.size() - electrons_;
  // Two electrons alone are about fixed nuclei; else one or two electrons
  // with one or two nuclei that move.
  if (electrons_ < 1 || electrons_ > 2 || nuclei > 2 || (electrons_ == 1 && nuclei == 0))
    throw std::invalid_argument("a move takes one or two electrons, then at most two nuclei");
  for (std::size_t k = 0; k < coordinates_; ++k) {
    const double mass = particles[k / 3].mass;
    if (!(mass > 0 && std::isfinite(mass)))
      throw std::invalid_argument("a moving particle's mass must be finite and above 0");
    variance_[k] = trial.molecule().diffusion_variance(time_step, mass);
    deviation_[k] = std::sqrt(variance_[k]);
    mass_[k] = mass;
  }
}

void DriftDiffusionMove::states(const WalkerBatch& positions, Columns& state) const {
  trial_.evaluate(positions, values_, nullptr);
  if (state.columns() != state_column::count(positions.particles()) ||
      state.rows() != positions.size())
    state.reshape(state_column::count(positions.particles()), positions.size());
  const std::size_t rows = state.stride();
  const double* from[2] = {values_.log_psi(), values_.local_energy()};
  for (std::size_t c = 0; c < 2; ++c)
    std::copy(from[c], from[c] + rows, state[c]);
  const Molecule& m = trial_.molecule();
  DriftColumns d;
  d.rows = rows;
  d.coordinates = coordinates_;
  d.electrons = electrons_;
  for (std::size_t k = 0; k < coordinates_; ++k) {
    d.position[k] = positions.coordinate(k / 3, k % 3);
    d.gradient[k] = values_.gradient(k / 3, k % 3);
    d.drift[k] = state[state_column::first_drift + k];
  }
  d.ratio = state[state_column::drift_ratio];
  d.half_distance = m.half_distance();
  d.inverse_bohr = 1.0 / m.bohr();
  d.electron_variance = variance_[0];
  move_kernels().capped_drift(d);
}

void DriftDiffusionMove::operator()(Population& population, const Columns& deviates,
                                    MoveOutcomes& outcomes) const {
  const std::size_t walkers = population.size();
  WalkerBatch& positions = population.positions();
  Columns& state = population.state();
  if (proposed_.size() != walkers || proposed_.particles() != positions.particles())
    proposed_ = WalkerBatch(positions.particles(), walkers);
  Columns& out = outcomes.all();
  if (out.rows() != walkers)
    out.reshape(MoveOutcomes::columns, walkers);
  const std::size_t rows = state.stride();
  const MoveKernels& k = move_kernels();

  ProposalColumns p;
  p.rows = rows;
  p.coordinates = coordinates_;
  for (std::size_t c = 0; c < coordinates_; ++c) {
    p.position[c] = positions.coordinate(c / 3, c % 3);
    p.drift[c] = state[state_column::first_drift + c];
    p.gaussian[c] = deviates[c];
    p.proposed[c] = proposed_.coordinate(c / 3, c % 3);
    p.variance[c] = variance_[c];
    p.deviation[c] = deviation_[c];
  }
  k.propose(p);

  states(proposed_, next_);

  AcceptColumns a;
  a.rows = rows;
  a.coordinates = coordinates_;
  a.state_columns = state.columns();
  a.uniform = deviates[coordinates_];
  for (std::size_t c = 0; c < coordinates_; ++c) {
    a.position[c] = positions.coordinate(c / 3, c % 3);
    a.proposed[c] = proposed_.coordinate(c / 3, c % 3);
    a.variance[c] = variance_[c];
    a.half_inverse_variance[c] = 0.5 / variance_[c];
    a.mass[c] = mass_[c];
  }
  for (std::size_t s = 0; s < state.columns(); ++s) {
    a.state[s] = state[s];
    a.next[s] = next_[s];
  }
  a.acceptance = out[MoveOutcomes::acceptance];
  a.proposed_squared = out[MoveOutcomes::proposed_squared];
  a.old_energy = out[MoveOutcomes::old_energy];
  a.old_ratio = out[MoveOutcomes::old_ratio];
  a.new_energy = out[MoveOutcomes::new_energy];
  a.new_ratio = out[MoveOutcomes::new_ratio];
  a.nonfinite = out[MoveOutcomes::nonfinite];
  a.accepted = out[MoveOutcomes::accepted];
  k.accept(a);
}
