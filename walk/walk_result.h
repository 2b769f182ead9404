// What one VMC or DMC walk gives: its estimates, counts and how it ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/estimate.h"

// What ended a walk's production, when its stopping rule did: its planned
// steps, its target error or the time limit. (A cancel or a failure is
// said by WalkResult's own flags.)
enum class WalkEnd : std::uint8_t { steps, target, time_limit };

// An estimator's estimate under its name: a series' mean with its error,
// or a single value as the mean alone.
struct NamedEstimate {
  std::string name;
  Estimate estimate;
};

struct WalkResult {
  Estimate energy;                 //!< mixed estimator of the energy [eV], reblocked
  double variance = Estimate::nan; //!< of the local energy over the walker-steps [eV^2]
  double acceptance = Estimate::nan;
  double effective_time_step = Estimate::nan; //!< tau <p dR^2>/<dR^2> [1/eV]
  std::int64_t steps = 0;                     //!< production steps
  std::int64_t equilibration_steps = 0;
  std::int64_t walker_steps = 0; //!< equilibration included
  std::int64_t nonfinite_walker_steps = 0;
  WalkEnd end = WalkEnd::steps;
  bool cancelled = false; //!< stopped by a cancel: the walk is unfinished
  bool failed = false;    //!< the estimates are not to be used; note says why
  std::string note;
  //! Every further estimator's estimates (walk/walk_estimators.h), in the
  //! order they were put.
  std::vector<NamedEstimate> estimates;

  // An estimate by name: "energy", "variance", "acceptance" and
  // "effective_time_step" into their fields (a single value as its mean),
  // any other name into estimates, in place of one of the same name.
  void put(const std::string& name, const Estimate& estimate);
  // A single value.
  void put(const std::string& name, double value);
  // The estimate of a name among estimates, or null.
  const Estimate* find(const std::string& name) const;
};
