// Variational Monte Carlo: the walkers sample psi^2 by drift-diffusion
// moves with accept/reject (see move.h), and the energy is the mean local
// energy, each walker-step counting its expected value p E(R') + (1 - p)
// E(R) over the accept/reject draw, which has the same mean and less noise.
//
// A walk is a value that goes step by step, like DmcWalk; run_vmc runs
// one to its end.
#pragma once

#include <vector>

#include "stats/running_moments.h"
#include "walk/move.h"
#include "walk/move_statistics.h"
#include "walk/population.h"
#include "walk/stopping_rule.h"
#include "walk/walk_control.h"
#include "walk/walk_result.h"
#include "walk/walk_series.h"
#include "walk/walk_settings.h"

// walkers walkers with each electron about one of the protons, electron 1
// on either side at random and electron 2 on the other, spread by the Bohr
// radius: a start that the equilibration steps make into psi^2.
std::vector<WalkerState> initial_ensemble(const DriftDiffusionMove& move, int walkers,
                                          PhiloxStream& stream);

class VmcWalk {
public:
  VmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings,
          std::vector<WalkerState> ensemble, PhiloxStream stream);

  // One step; false once the walk has ended, with why in result().
  bool step(const WalkControl& control);

  WalkResult result() const;
  // The walkers as the last step left them.
  const std::vector<WalkerState>& ensemble() const { return population_.walkers(); }

  // Everything the steps so far changed, for a checkpoint; what the
  // constructor makes of the trial function and the settings is not here.
  template <class Archive> void serialise(Archive& archive) {
    archive(population_, stream_, production_moves_, local_energy_, series_, steps_, result_);
  }

private:
  WalkSettings settings_;
  DriftDiffusionMove move_;
  Population population_;
  PhiloxStream stream_;
  MoveStatistics production_moves_;
  RunningMoments local_energy_; //!< over the production walker-steps
  WalkSeries series_;
  StoppingRule stopping_rule_;
  std::int64_t steps_ = 0; //!< taken, equilibration included
  WalkResult result_;
};

// Equilibrates and then samples ensemble, which it leaves at the last step.
WalkResult run_vmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   std::vector<WalkerState>& ensemble, PhiloxStream stream,
                   const WalkControl& control);
