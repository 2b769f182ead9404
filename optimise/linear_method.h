// The linear method of C. J. Umrigar, J. Toulouse, C. Filippi, S. Sorella
// and R. G. Hennig, Phys. Rev. Lett. 98, 110201 (2007), as J. Toulouse
// and C. J. Umrigar, J. Chem. Phys. 126, 084102 (2007) give it: the
// energy is minimised in the space of psi and its parameter derivatives,
// a small generalised eigenproblem whose lowest root gives the step.
//
// A pure function of a trial function and a sample of positions drawn from
// its psi^2: it runs no walk. It takes a few steps on that one sample, each
// reweighted by psi_new^2 / psi_sample^2 (correlated sampling). A step is
// taken only where the reweighted sample still represents the new psi^2,
// and only if it lowers the energy or the variance by more than the
// change's standard error without raising the other by more than twice
// its own; of those, the one of lowest energy. The parameters returned are
// the last whose variance stayed within the start's standard error. Meant
// for members computed in double: dE_L/dp comes from finite differences.
//
// Why the energy: on H2 over 0.4 to 3 Angstrom, DMC's error^2 x
// walker-steps summed over the distances came out 30 to 40 % lower with
// the energy's minimum than with the variance's, and 20 to 30 % lower than
// with variance steps taken beside the energy's, though its variance is
// higher.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/trial_wave_function.h"

struct LinearMethodSettings {
  int steps = 8; //!< steps at most on the one sample
  // Shifts of the parameter block's diagonal, tried at each step, in units
  // of its overlap diagonal, so each damps a stiff and a soft parameter
  // alike; the step of lowest reweighted energy is taken [eV].
  std::vector<double> shifts = {0.01, 0.1, 1.0, 10.0};
  // Effective sample size of the reweighted sample, as a fraction of the
  // sample, below which a step is refused.
  double least_effective_fraction = 0.5;
  double derivative_step = 1e-5; //!< for dE_L/dp, relative to max(|p|, 0.1)
};

struct SampleEstimate {
  double energy = 0;         //!< mean local energy on the sample [eV]
  double variance = 0;       //!< of the local energy [eV^2]
  double variance_error = 0; //!< the variance's standard error [eV^2]
};

// Why the steps on one sample ended.
enum class LinearMethodEnd : std::uint8_t {
  converged,    //!< no step the sample judged improved on the last
  no_step,      //!< no step the sample could judge: each left too little of it effective
  not_finite,   //!< the matrices were not finite on the sample
  out_of_steps, //!< still improving at the last step allowed
};

struct OptimisationResult {
  std::vector<double> parameters; //!< the best seen; the start's if none was better
  SampleEstimate before;          //!< at the start
  SampleEstimate after;           //!< at parameters, reweighted
  int steps_taken = 0;
  bool improved = false; //!< parameters other than the start's came back
  LinearMethodEnd end = LinearMethodEnd::out_of_steps;
  //! A step lowered the energy only by raising the variance: above the
  //! start's (a step taken, not kept), or above the last's (not taken).
  bool variance_rose = false;
};

// sample: positions drawn from trial's psi^2 (at least two, every local
// energy finite; std::invalid_argument otherwise), evaluated as one batch.
OptimisationResult optimise_linear_method(const TrialWaveFunction& trial, const WalkerBatch& sample,
                                          const LinearMethodSettings& settings = {});
