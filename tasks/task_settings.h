// The validated settings of one (distance, replica) task and of a scan
// over distances. Energies in eV, times in 1/eV, lengths in Angstrom: the
// program's own units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/trial_family.h"
#include "optimise/optimisation_settings.h"
#include "walk/walk_settings.h"
#include "wavefn/constants.h"

// The trial function of the walks: a family, and its parameters where
// they are given. Empty parameters are found at each distance, before the
// walks, by the optimisation.
struct TrialChoice {
  TrialFamily family = TrialFamily::h2qmc;
  std::vector<double> parameters{constants::beta}; //!< in family_parameters(family)'s order
};

struct TaskSettings {
  TrialChoice trial;
  OptimisationSettings optimisation; //!< where trial's parameters are to be found
  bool vmc = true;                   //!< report VMC (its walk always starts DMC's ensemble)
  bool dmc = true;
  WalkSettings variational;
  WalkSettings diffusion;
  //! A time limit for each distance; with it the results depend on the clock.
  std::optional<double> max_seconds;
  //! The nuclei's masses [electron masses]: infinite, held still at the
  //! task's distance; finite, moving from there (Molecule::nuclear_masses).
  std::array<double, 2> nuclear_masses = Molecule{}.nuclear_masses;
  //! DMC's time step at most this times the distance, where that is
  //! shorter, its equilibration over the same imaginary time; 0 for none
  //! [1/eV per Angstrom].
  double time_step_per_angstrom = 0;
};

struct ScanSettings {
  std::vector<double> distances; //!< [Angstrom]
  int replicas = 1;              //!< independent tasks per distance
  std::uint32_t seed = 1;
  TaskSettings task;
  //! DMC's settings at each time step of an extrapolation to tau = 0, in
  //! place of task.diffusion; empty: task.diffusion alone.
  std::vector<WalkSettings> extrapolation;
  int threads = 1;
};
