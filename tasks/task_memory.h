// What a task holds while it runs, from the settings it runs with: the
// walkers of its walks (two populations at once as VMC hands its ensemble
// to DMC, each with the comb's next generation and a weight a walker), the
// growth factors DMC keeps, and an optimisation's samples and the linear
// method's matrices on them. A walk's series is a few hundred numbers at
// any length (walk/walk_series.h), so no count of steps enters.
#pragma once

#include "tasks/task_definition.h"

struct TaskMemory {
  double walkers = 0; //!< [bytes]
  double growth = 0;  //!< DMC's growth factors [bytes]
  double rest = 0;    //!< the series, an optimisation's samples [bytes]
  double total() const { return walkers + growth + rest; }
};

TaskMemory task_memory(const TaskDefinition& task);
