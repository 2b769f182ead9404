/*
 * Places the starting walkers and runs a walk that moves them at unit weight. The constructor
 * takes the states at the ensemble first, since a move builds on them. Each step then draws
 * deviates, moves the population and lets the course decide whether to go on; run_vmc repeats this
 * until it says no.
 */
#include "walk/vmc.h"

#include <algorithm>

WalkerBatch initial_ensemble(const TrialWaveFunction& trial, int walkers, const StreamKey& start) {
  const Molecule& m = trial.molecule();
  const std::span<const Particle> kinds = trial.particles();
  const std::size_t particles = kinds.size(), n = std::size_t(walkers);
  std::size_t electrons = 0;
  // Counts the leading particles of negative charge, two at most; the rest are placed as nuclei.
  while (electrons < std::min<std::size_t>(particles, 2) && kinds[electrons].charge < 0)
    ++electrons;
  Columns deviates;
  // Six Gaussians and a uniform are drawn even for one electron; column 6, the uniform, picks the
  // side.
  WalkerDeviates(start).draw(0, 0, n, 6, 1, deviates);
  WalkerBatch ensemble(particles, n);
  for (std::size_t i = 0; i < n; ++i) {
    const double side = deviates[6][i] < 0.5 ? -1.0 : 1.0;
    for (std::size_t c = 0; c < 3 * electrons; ++c)
      ensemble.coordinate(c / 3, c % 3)[i] = m.bohr() * deviates[c][i];
    // A uniform of 0.3 gives side -1: the first electron goes to the nucleus at -d/2, the second
    // to the one at +d/2.
    ensemble.coordinate(0, 2)[i] += side * m.half_distance();
    if (electrons == 2)
      ensemble.coordinate(1, 2)[i] -= side * m.half_distance();
  }
  // Nuclei that move start where they stand: two at -d/2 and +d/2 on z,
  // one at the origin.
  for (std::size_t p = electrons; p < particles; ++p)
    for (std::size_t i = 0; i < n; ++i)
      ensemble.coordinate(p, 2)[i] =
          particles - electrons == 1 ? 0.0 : (p == electrons ? -1.0 : 1.0) * m.half_distance();
  ensemble.fill_padding();
  return ensemble;
}

VmcWalk::VmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings, WalkerBatch ensemble,
                 const StreamKey& key)
    : settings_(settings), move_(trial, settings.time_step), deviates_(key),
      population_(std::move(ensemble)), course_(settings, false, trial.particles().size()) {
  population_.restart(move_);
}

bool VmcWalk::step(const WalkControl& control) {
  const bool production = course_.in_production();
  // With no production steps planned, the walk ends here before it draws or moves anything.
  if (production && settings_.steps == 0)
    return false;
  const std::size_t n = population_.size();
  // The step count selects the numbers, so it must be read before the course counts this move.
  deviates_.draw(std::uint64_t(course_.steps()), 0, n, move_.gaussians(), 1, step_deviates_);
  move_(population_, step_deviates_, outcomes_);
  std::int64_t nonfinite = 0;
  const double* not_finite = outcomes_[MoveOutcomes::nonfinite];
  for (std::size_t i = 0; i < n; ++i)
    nonfinite += not_finite[i] != 0.0;
  if (!course_.moved(std::int64_t(n), nonfinite, control))
    return false;
  // Equilibration steps end here and add nothing to the estimates.
  if (!production)
    return course_.equilibrated(control);
  double energy = 0;
  for (std::size_t i = 0; i < n; ++i)
    energy += outcomes_.expected_local_energy(i);
  unit_weights_.resize(n, 1.0);
  course_.estimate({population_, outcomes_, MoveSums::of(outcomes_), unit_weights_});
  return course_.produced(energy / double(n), 1.0, control);
}

WalkResult VmcWalk::result() const {
  return course_.result(std::int64_t(population_.size()));
}

WalkResult run_vmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   WalkerBatch& ensemble, const StreamKey& key, const WalkControl& control) {
  VmcWalk walk(trial, settings, std::move(ensemble), key);
  while (walk.step(control)) {
  }
  // The caller's batch was moved into the walk, so it has to be assigned anew.
  ensemble = walk.ensemble();
  return walk.result();
}
