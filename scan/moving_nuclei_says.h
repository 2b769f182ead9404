// What a DMC run of a molecule whose nuclei move says, as a table for
// standard output: at each time step the total energy, D_0 against the
// two atoms (each -mu/2 hartree), the mean and spread of the nuclei's
// distance and its autocorrelation time; the extrapolation to zero step
// in the form the points chose; and D_0 beside the Born-Oppenheimer one
// of the same nuclei, the Schroedinger equation's with the nuclei moving
// where the literature has it, and the measured one, with what this
// Hamiltonian leaves out (relativity and QED).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/isotopologue.h"
#include "stats/polynomial_fit.h"
#include "tasks/results.h"

struct MovingNucleiStep {
  double time_step = 0;     //!< tau [1/hartree]
  double energy = 0;        //!< [hartree]
  double error = 0;         //!< [hartree]
  double scatter_error = 0; //!< the same from the replicas' scatter alone [hartree]
  bool reliable = true;     //!< false: marked !, with the note under the table
  std::string note;
  double mean_distance = 0; //!< <R> [bohr], the mixed estimate
  double spread = 0;        //!< sqrt(<R^2> - <R>^2) [bohr]
  double distance_time = 0; //!< R's autocorrelation time [1/hartree]
  double distance_time_error = 0;
};

struct MovingNucleiSummary {
  Isotopologue molecule;
  std::vector<MovingNucleiStep> steps;  //!< longest time step first
  std::optional<PolynomialFit> to_zero; //!< energy [hartree] in tau [1/hartree]
  double born_oppenheimer_d0 = 0;       //!< the exact curve's, these nuclei [1/cm]
};

std::string moving_nuclei_says_text(const MovingNucleiSummary& summary);

// The summary of the one result of a run whose nuclei move, its DMC at
// time_step [1/eV] or at each time step of its extrapolation, the
// extrapolation in the form the points choose.
MovingNucleiSummary moving_nuclei_summary(const DistanceResult& result,
                                          const Isotopologue& molecule, double time_step);
