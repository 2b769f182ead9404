// What the walks give: one walk's estimates, a task's (one replica at one
// distance), and a distance's with its replicas combined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/estimate.h"
#include "stats/replicas.h"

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

struct TaskResult {
  std::optional<WalkResult> vmc, dmc;
};

// The mean over replicas of a quantity each has once, with its standard error.
struct ReplicaMean {
  double mean = Estimate::nan;
  double error = Estimate::nan;
};

struct CombinedWalkResult {
  CombinedEstimate energy;
  ReplicaMean variance, acceptance, effective_time_step;
  double autocorrelation_time = Estimate::nan; //!< mean over replicas [steps]
  std::int64_t walker_steps = 0;
  std::int64_t nonfinite_walker_steps = 0;
  bool failed = false;
  std::string note;
};

CombinedWalkResult combine_walks(const std::vector<WalkResult>& replicas);

struct DistanceResult {
  double distance = 0;   //!< [Angstrom]
  bool complete = false; //!< every replica finished, none cancelled
  std::vector<TaskResult> replicas;
  std::optional<CombinedWalkResult> vmc, dmc;
};
