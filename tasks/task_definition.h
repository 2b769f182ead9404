// One unit of a scan's work: one replica at one distance (and, in an
// extrapolation, at one time step), with everything that fixes its result.
// A task's streams are keyed by (seed, distance, replica, time step's
// index), never by where or when it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "optimise/trial_optimisation.h"
#include "tasks/task_settings.h"

// A walk task runs VMC and DMC at given trial parameters; an optimisation
// task, one a distance, finds the parameters its walk tasks then take.
enum class TaskKind : std::uint8_t { walks, optimisation };

struct TaskDefinition {
  std::size_t distance_index = 0; //!< in the scan's distances
  double distance = 0;            //!< [Angstrom]
  int replica = 0;
  std::uint32_t seed = 1;
  TaskSettings settings;
  std::size_t time_step_index = 0; //!< in the scan's extrapolation; 0 without one
  TaskKind kind = TaskKind::walks;
};

// Every task of a scan, distance by distance, so that the first distances
// finish first, and in an extrapolation time step by time step within a
// distance: only the first time step's tasks report VMC.
// Where the trial parameters are to be found, the walk tasks take their
// trial function from trials, one a distance, in the order of the distances.
std::vector<TaskDefinition> scan_tasks(const ScanSettings& settings,
                                       const std::vector<TrialChoice>& trials = {});

// The walk task at an index of the scan's grid (task_grid.h), as scan_tasks
// makes it, walking with trial where the settings leave its parameters to
// be found.
TaskDefinition walk_task(const ScanSettings& settings, std::size_t index,
                         const TrialChoice* trial = nullptr);

// DMC's settings at a distance (its index) and an extrapolation's time step
// (its index; 0 without one), walking with a member of the family: the
// scan's, with the time step shortened where the settings bound it by the
// distance (task_settings.h). Where that bound is set the step is the
// default's, and a distance that walks with another member than the scan's
// (one whose optimisation fell back to h2qmc's function) takes that
// member's default step, in the same proportion.
WalkSettings diffusion_at(const ScanSettings& settings, std::size_t distance, std::size_t time_step,
                          TrialFamily walks_with);

// Whether the trial function's parameters are to be found before the walks.
bool needs_optimisation(const ScanSettings& settings);

// The optimisation task of each distance, in their order, each from the
// family's start there.
std::vector<TaskDefinition> optimisation_tasks(const ScanSettings& settings);

// The trial function a distance's walks take after its optimisation: the
// parameters found, or h2qmc's own function where they were not better.
TrialChoice walk_trial(const ScanSettings& settings, const TrialOptimisation& optimisation);
