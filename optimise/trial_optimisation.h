// The optimisation of a trial function at one distance, before its walks:
// rounds of a VMC sample of psi^2 and the linear method on it
// (optimise/linear_method.h). The linear method judges its steps on the
// round's own sample, reweighted; a round's parameters are kept only if a
// fresh VMC sample drawn from them agrees: a fresh energy or variance
// above the round's start by more than their difference's standard error
// refuses them, since a sample from the old psi^2 cannot see where the new
// one puts weight that the old did not (a stretched bond's ionic terms).
// That fresh sample is the next round's. The rounds end when the linear
// method finds no better step, at a refusal, or after settings.rounds;
// then the result is set against a sample of a baseline function (the
// scan's: h2qmc's own), and falls back to it where it is worse, in energy
// or variance, beyond twice the difference's error.
//
// Its streams are keyed by (seed, distance, round), not by replica, so
// every replica of a distance walks with the same parameters and the
// result depends on nothing but the seed and the distance.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/trial_wave_function.h"
#include "optimise/linear_method.h"
#include "optimise/optimisation_settings.h"
#include "stats/estimate.h"
#include "walk/walk_control.h"

// A VMC sample's mean local energy and variance, with errors from the
// scatter of its walkers' own means: the walkers are independent, a
// walker's records are not [eV, eV^2].
struct SampledEstimate {
  double energy = Estimate::nan;
  double energy_error = Estimate::nan;
  double variance = Estimate::nan;
  double variance_error = Estimate::nan;
};

// Why the rounds ended.
enum class OptimisationEnd : std::uint8_t {
  converged,    //!< the linear method found no step better than the last parameters
  rounds_used,  //!< still improving at the last round
  refused,      //!< a fresh sample of the last round's parameters was worse
  no_step,      //!< no step the sample could judge, or its matrices not finite
  walk_stopped, //!< a VMC walk failed or was cancelled
};

struct TrialOptimisation {
  std::vector<double> parameters; //!< the last kept; the start's if none was
  SampledEstimate start;          //!< the start's own sample
  SampledEstimate end;            //!< a sample of its own at parameters
  SampledEstimate predicted;      //!< the refused round's reweighted estimate, if one was
  SampledEstimate refused;        //!< that round's fresh sample, if one was refused
  SampledEstimate baseline;       //!< the baseline function's sample; NaN without one
  std::int64_t walker_steps = 0;  //!< of every VMC walk, the baseline's too
  int rounds_kept = 0;            //!< rounds whose parameters the fresh sample kept
  OptimisationEnd ended = OptimisationEnd::rounds_used;
  bool improved = false;  //!< parameters other than the start's came back
  bool fell_back = false; //!< worse than the baseline: the walks are to take it
  bool cancelled = false;
  bool failed = false; //!< a VMC walk failed: the parameters are the last good ones
  std::string note;    //!< the failed walk's own reason

  bool converged() const { return ended == OptimisationEnd::converged; }
};

// The step a round proposes from its sample: the linear method, or in a
// test a scripted one.
using RoundStep =
    std::function<OptimisationResult(const TrialWaveFunction& trial, const WalkerBatch& sample)>;

// baseline: the function to fall back to (null: none to compare with).
TrialOptimisation optimise_trial(const TrialWaveFunction& start, const TrialWaveFunction* baseline,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control);
TrialOptimisation optimise_trial(const TrialWaveFunction& start, const TrialWaveFunction* baseline,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control, const RoundStep& round_step);
