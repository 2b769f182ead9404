// The optimisation of a trial function at one distance, before its walks:
// rounds of a VMC sample of psi^2 and the linear method on it
// (optimise/linear_method.h), each round from the last one's parameters.
// Its streams are keyed by (seed, distance, round), not by replica, so
// every replica of a distance walks with the same parameters and the
// result depends on nothing but the seed and the distance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/trial_wave_function.h"
#include "optimise/linear_method.h"
#include "optimise/optimisation_settings.h"
#include "walk/walk_control.h"

struct TrialOptimisation {
  std::vector<double> parameters; //!< where the last round ended
  SampleEstimate start;           //!< the first round's sample, at the start [eV, eV^2]
  SampleEstimate end;             //!< the last round's, at parameters (reweighted)
  std::int64_t walker_steps = 0;  //!< of every round's VMC walk
  bool improved = false;          //!< parameters other than the start's came back
  bool cancelled = false;
  bool failed = false; //!< a round's VMC walk failed: the parameters are the last good ones
  std::string note;    //!< empty, or what a round said of stopping short
};

TrialOptimisation optimise_trial(const TrialWaveFunction& start,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control);
