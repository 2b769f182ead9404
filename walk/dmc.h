// Diffusion Monte Carlo with importance sampling, after C. J. Umrigar,
// M. P. Nightingale and K. J. Runge, J. Chem. Phys. 99, 2865 (1993). Each
// step, every walker makes a drift-diffusion move with accept/reject
// (move.h) and takes the weight factor the settings choose (weight_factor.h),
// at tau_eff = tau <p dR^2>/<dR^2> over the walk so far, the time step that
// the accepted moves actually diffuse by. The branching engine (branching.h) then feeds E_T
// back and combs the population back to N walkers. The step's energy E_t =
// sum w E_L / sum w, over the walkers' expected local energies before the
// comb, enters the series with the product of the last growth factors.
//
// A walk is a value that goes step by step, so that it can be stopped and
// looked at between steps; run_dmc runs one to its end. Its random numbers
// are its walkers' at each step and the step's own for the comb
// (random/walker_deviates.h), keyed by the stream key alone.
#pragma once

#include <vector>

#include "random/walker_deviates.h"
#include "walk/branching.h"
#include "walk/move.h"
#include "walk/move_statistics.h"
#include "walk/population.h"
#include "walk/walk_control.h"
#include "walk/walk_course.h"
#include "walk/walk_result.h"
#include "walk/walk_settings.h"
#include "walk/weight_factor.h"

class DmcWalk {
public:
  // From ensemble, a VMC ensemble (psi^2 already).
  DmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings, WalkerBatch ensemble,
          const StreamKey& key);

  // One step; false once the walk has ended, with why in result().
  bool step(const WalkControl& control);

  WalkResult result() const;

  // Everything the steps so far changed, for a checkpoint; what the
  // constructor makes of the trial function and the settings is not here.
  template <class Archive> void serialise(Archive& archive) {
    archive(population_, engine_, moves_, course_);
  }

private:
  // The weight factors and expected local energies of the step's moves.
  void weigh(double effective_time_step);

  WalkSettings settings_;
  DriftDiffusionMove move_;
  WeightFactor weight_;
  WalkerDeviates deviates_;
  Population population_;
  BranchingEngine engine_;
  MoveStatistics moves_; //!< every step's, for tau_eff
  WalkCourse course_;
  Columns step_deviates_;
  MoveOutcomes outcomes_;
  std::vector<double> expected_energy_, weights_scratch_;
};

WalkResult run_dmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   WalkerBatch ensemble, const StreamKey& key, const WalkControl& control);
