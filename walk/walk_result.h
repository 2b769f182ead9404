// What one VMC or DMC walk gives: its estimates, counts and how it ended.
#pragma once

#include <cstdint>
#include <string>

#include "stats/estimate.h"

struct WalkResult {
  Estimate energy;                 //!< mixed estimator of the energy [eV], reblocked
  double variance = Estimate::nan; //!< of the local energy over the walker-steps [eV^2]
  double acceptance = Estimate::nan;
  double effective_time_step = Estimate::nan; //!< tau <p dR^2>/<dR^2> [1/eV]
  std::int64_t steps = 0;                     //!< production steps
  std::int64_t equilibration_steps = 0;
  std::int64_t walker_steps = 0; //!< equilibration included
  std::int64_t nonfinite_walker_steps = 0;
  bool reached_target = false;
  bool cancelled = false; //!< stopped by a cancel: the walk is unfinished
  bool failed = false;    //!< the estimates are not to be used; note says why
  std::string note;
};
