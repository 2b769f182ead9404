// The settings of a trial function's optimisation at one distance before
// its walks: rounds of a VMC sample of psi^2 and the linear method on each.
#pragma once

#include <cstdint>

#include "optimise/linear_method.h"

struct OptimisationSettings {
  int rounds = 3;
  int walkers = 200;    //!< of each round's VMC walk
  double time_step = 0; //!< VMC's tau [1/eV]
  std::int64_t equilibration_steps = 200;
  int records = 20;                 //!< the walkers' positions taken this many times a round
  std::int64_t record_interval = 5; //!< steps apart, about VMC's correlation time
  LinearMethodSettings linear_method;
};
