// The estimators every VMC and DMC walk holds, in the order they put their
// estimates: a new one is a line here.
#pragma once

#include <memory>
#include <vector>

#include "walk/estimator.h"
#include "walk/local_energy_moments.h"
#include "walk/move_statistics.h"
#include "walk/nuclear_distance.h"

// For a walk of time step tau [1/eV] of walkers of particles particles:
// beyond the two electrons, nuclei that move.
inline std::vector<std::unique_ptr<Estimator>> walk_estimators(double time_step,
                                                               std::size_t particles) {
  std::vector<std::unique_ptr<Estimator>> list;
  list.push_back(std::make_unique<LocalEnergyMoments>());
  list.push_back(std::make_unique<MoveEstimator>(time_step));
  if (particles == 4)
    list.push_back(std::make_unique<NuclearDistance>());
  return list;
}
