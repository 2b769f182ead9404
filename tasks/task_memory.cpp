#include "tasks/task_memory.h"

#include "stats/running_blocking.h"
#include "walk/branching.h"
#include "walk/population.h"

namespace {

// A population's walkers, their next generation, weights and its move's
// scratch, and the comb's indices.
constexpr double population_bytes_per_walker =
    double(population_bytes_a_walker) + sizeof(std::size_t);
// A series' levels, one a doubling of its length, at most 64.
constexpr double series_bytes = 64 * 64 + sizeof(RunningBlocking);
// A walk's fixed part, its trial function and settings.
constexpr double walk_bytes = 4096;

TaskMemory optimisation_memory(const OptimisationSettings& o) {
  const double positions = double(o.walkers) * double(o.records);
  const double parameters = 8; // the covalent-ionic function's 7, and psi's own
  TaskMemory m;
  m.walkers = double(o.walkers) * population_bytes_per_walker;
  // The round's sample and a fresh one, each position with its local
  // energy; on one, the linear method's derivatives, their centred and
  // weighted copies, and dE_L/dp (Eigen matrices of positions x parameters).
  m.rest = 2 * positions * (6 * sizeof(double) + sizeof(double)) +
           5 * positions * parameters * sizeof(double) + walk_bytes;
  return m;
}

} // namespace

TaskMemory task_memory(const TaskDefinition& task) {
  const TaskSettings& s = task.settings;
  if (task.kind == TaskKind::optimisation)
    return optimisation_memory(s.optimisation);
  TaskMemory m;
  // As VMC hands over, its population and DMC's are both held.
  m.walkers = (double(s.variational.walkers) + (s.dmc ? double(s.diffusion.walkers) : 0.0)) *
              population_bytes_per_walker;
  if (s.dmc)
    m.growth = growth_factors_kept(s.diffusion) * sizeof(double);
  m.rest = 2 * (series_bytes + walk_bytes);
  return m;
}
