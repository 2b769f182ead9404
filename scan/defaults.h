// What h2qmc-scan does with no option at all: a curve of 14 distances from
// 0.4 to 3.0 Angstrom with VMC and DMC of the optimised trial function and
// DMC errors of 2 meV, which its local energy, spread by 0.3 to 3 eV,
// gives in a few 1e6 walker-steps a distance.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>

#include "scan/grid.h"
#include "scan/options.h"
#include "scan/resources.h"
#include "tasks/walk_defaults.h"

inline constexpr double default_grid_from = 0.4; //!< [Angstrom]
inline constexpr double default_grid_to = 3.0;   //!< [Angstrom]
inline constexpr int default_grid_points = 14;   //!< every 0.2 Angstrom
// Beyond this the two atoms hardly see each other and the exact table ends
// (at 5.3 Angstrom): a larger distance is more likely a slip of the unit.
inline constexpr double most_distance = 10.0; //!< [Angstrom]
// Far more than a curve needs (a point every 0.001 Angstrom up to 10), and
// few enough that the table, the CSV file and the tasks' records stay small.
inline constexpr int most_distances = 10000;

// The shortest --rank-timeout: ranks hear from each other every 0.2 s
// (mpi/mpi_executor.h), and a loaded machine may hold a rank's loop up for
// some of those; below a second a healthy job could be ended.
inline constexpr double least_rank_timeout = 1.0; //!< [s]

inline ScanOptions default_options() {
  ScanOptions o;
  o.distances = even_grid(default_grid_from, default_grid_to, default_grid_points);
  o.methods = {true, true};
  o.walkers = 250;
  o.replicas = 4;
  o.time_step = walk_defaults::time_step_per_hartree;
  o.time_step_per_bohr = walk_defaults::time_step_per_bohr;
  o.correction_time = walk_defaults::correction_time_per_hartree;
  o.reweighting = walk_defaults::reweighting;
  o.beta = 0.25;
  o.seed = 1;
  o.target_error = 0.002;
  o.steps = 200000;
  o.threads = processors_available();
  o.checkpoint_every = 300;
  o.rank_timeout = 60;
  return o;
}
