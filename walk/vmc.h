// Variational Monte Carlo: the walkers sample psi^2 by drift-diffusion
// moves with accept/reject (see move.h), and the energy is the mean local
// energy, each walker-step counting its expected value p E(R') + (1 - p)
// E(R) over the accept/reject draw, which has the same mean and less noise.
//
// A walk is a value that goes step by step, like DmcWalk; run_vmc runs
// one to its end. Its random numbers are its walkers' at each step
// (random/walker_deviates.h), keyed by the stream key alone.
#pragma once

#include <vector>

#include "random/walker_deviates.h"
#include "walk/move.h"
#include "walk/population.h"
#include "walk/walk_control.h"
#include "walk/walk_course.h"
#include "walk/walk_result.h"
#include "walk/walk_settings.h"

// walkers walkers of trial's particles: with two electrons, electron 1
// about either nucleus at random and electron 2 about the other, with one,
// the electron about either, spread by the Bohr radius; nuclei that move
// where they stand. A start that the equilibration steps make into psi^2.
// Walker i's numbers are the start stream's at step 0.
WalkerBatch initial_ensemble(const TrialWaveFunction& trial, int walkers, const StreamKey& start);

class VmcWalk {
public:
  VmcWalk(const TrialWaveFunction& trial, const WalkSettings& settings, WalkerBatch ensemble,
          const StreamKey& key);

  // One step; false once the walk has ended, with why in result().
  bool step(const WalkControl& control);

  WalkResult result() const;
  // The walkers' positions as the last step left them.
  const WalkerBatch& ensemble() const { return population_.positions(); }
  // Their local energies there [eV].
  const double* local_energies() const { return population_.local_energy(); }

  // Everything the steps so far changed, for a checkpoint; what the
  // constructor makes of the trial function and the settings is not here.
  template <class Archive> void serialise(Archive& archive) { archive(population_, course_); }

private:
  WalkSettings settings_;
  DriftDiffusionMove move_;
  WalkerDeviates deviates_;
  Population population_;
  WalkCourse course_;
  Columns step_deviates_;
  MoveOutcomes outcomes_;
  std::vector<double> unit_weights_;
};

// Equilibrates and then samples ensemble, which it leaves at the last step.
WalkResult run_vmc(const TrialWaveFunction& trial, const WalkSettings& settings,
                   WalkerBatch& ensemble, const StreamKey& key, const WalkControl& control);
