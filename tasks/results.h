// What the tasks give: a task's results (one replica at one distance), and
// a distance's with its replicas combined, in an extrapolation at each time
// step and at tau = 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/trial_family.h"
#include "optimise/trial_optimisation.h"
#include "stats/estimate.h"
#include "stats/replicas.h"
#include "stats/weighted_line.h"
#include "walk/walk_result.h"

struct TaskResult {
  std::optional<WalkResult> vmc, dmc;
  std::optional<TrialOptimisation> optimisation; //!< of an optimisation task
};

// The mean over replicas of a quantity each has once, with its standard error.
struct ReplicaMean {
  double mean = Estimate::nan;
  double error = Estimate::nan;
};

// A further estimator's estimate (walk/walk_estimators.h) with its
// replicas combined: a series (every replica's with an error) as the
// energy is, by combine_replicas; a single value as the replicas' mean.
struct CombinedNamedEstimate {
  std::string name;
  bool series = false;
  CombinedEstimate combined; //!< of a series
  ReplicaMean value;         //!< of a single value
};

struct CombinedWalkResult {
  CombinedEstimate energy;
  ReplicaMean variance, acceptance, effective_time_step;
  //! The further estimators', by the names of the first replica's, in its order.
  std::vector<CombinedNamedEstimate> estimates;
  double autocorrelation_time = Estimate::nan; //!< mean over replicas [steps]
  std::int64_t walker_steps = 0;
  std::int64_t nonfinite_walker_steps = 0;
  bool failed = false;
  std::string note;
  //! Why the energy cannot be trusted (a failure, an unreliable error);
  //! empty when it can. Said once, here, for every table, file and status.
  std::string distrust;

  bool trusted() const { return distrust.empty(); }
};

// Why a combined result cannot be trusted, for its distrust; empty if it can.
std::string distrust_of(const CombinedWalkResult& result);

CombinedWalkResult combine_walks(const std::vector<WalkResult>& replicas);

// DMC at one time step of an extrapolation.
struct TimeStepResult {
  double time_step = 0;             //!< tau [1/eV]
  std::vector<WalkResult> replicas; //!< each replica's DMC
  CombinedWalkResult dmc;
};

// The line E = E_0 + k tau through a distance's time steps, at tau = 0.
struct TimeStepExtrapolation {
  //! E_0 with its error as the energy; the time steps' walker-steps
  //! together; failed or unreliable, with the note, when a time step is or
  //! the energies lie off a line.
  CombinedWalkResult dmc;
  LineFit line; //!< E [eV] against tau [1/eV]: the slope in eV^2
};

struct DistanceResult {
  double distance = 0;                           //!< [Angstrom]
  TrialFamily trial = TrialFamily::h2qmc;        //!< the walks' trial function
  std::vector<double> trial_parameters;          //!< its parameters at this distance
  std::optional<TrialOptimisation> optimisation; //!< that found them, if one did
  bool complete = false;                         //!< every replica finished, none cancelled
  std::vector<TaskResult> replicas;              //!< in an extrapolation, its first time step's
  std::optional<CombinedWalkResult> vmc, dmc; //!< dmc: in an extrapolation, at its first time step
  std::vector<TimeStepResult> time_steps;     //!< an extrapolation's, in its order; else empty
  std::optional<TimeStepExtrapolation> zero_time_step; //!< with two time steps or more
};
