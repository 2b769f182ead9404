// How the walks run beyond what a user chooses, in hartree units where the
// physics sets the scale (1/hartree = hartree_eV^-1 1/eV), and the settings
// of a task built from them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/particles.h"
#include "reference/units.h"
#include "tasks/task_settings.h"

namespace walk_defaults {

// DMC's default time step with each member of the trial family, from its
// measured time-step error: the family's table (model/trial_family.h).
inline constexpr double time_step_per_hartree =
    family_member(TrialFamily::optimised).time_step_per_hartree;
inline constexpr double h2qmc_time_step_per_hartree =
    family_member(TrialFamily::h2qmc).time_step_per_hartree;
// Below 1.8 bohr the optimised function's bias grows as (tau / R)^2 (the
// nuclei closer than the walk's reach in a step): -9.7 meV at 0.2 bohr,
// -5.4 at 0.3 bohr and -1.6 at 0.5 bohr at 0.04/hartree, about 5500, 3300
// and 1050 meV (hartree tau)^2 (bench/time_step_bias.sh). The default step
// is at most this times R in bohr there, for a bias near 0.13 meV.
inline constexpr double time_step_per_bohr = 0.022;                     //!< [1/hartree per bohr]
inline constexpr double time_step = time_step_per_hartree / hartree_eV; //!< [1/eV]

// The default DMC time step for a trial function [1/hartree].
inline constexpr double time_step_per_hartree_for(TrialFamily family) {
  return family_member(family).time_step_per_hartree;
}
// VMC needs no small time step (it samples psi^2 exactly for any), only a
// good acceptance: at 0.5/hartree 0.73 to 0.83 of the moves are taken.
inline constexpr double vmc_time_step = 0.5 / hartree_eV; //!< [1/eV]
inline constexpr std::int64_t vmc_equilibration_steps = 200;
// Looks at a walk's error this many steps apart, at first (a look costs a
// few dozen numbers: see stats/running_blocking.h).
inline constexpr std::int64_t check_interval = 250;
// A replica of R stops at target sqrt(R) times this: replicas that stop at
// different lengths weigh unequally in their combination, whose error then
// comes out a few per cent above what equal ones would give.
inline constexpr double target_share = 0.95;

// Each of R replicas' share of a target error [eV], and back.
inline double replica_target(double target, int replicas) {
  return target * std::sqrt(double(replicas)) * target_share;
}
inline double combined_target(double replica_target, int replicas) {
  return replica_target / (std::sqrt(double(replicas)) * target_share);
}
// DMC relaxes from psi^2 to the ground state in a few 1/hartree.
inline constexpr double equilibration_time = 5.0 / hartree_eV; //!< [1/eV]
// E_T follows the energy over the equilibration with this memory.
inline constexpr double feedback_time = 1.0 / hartree_eV; //!< [1/eV]
// The growth factors' product spans several of the energy's correlation
// times (1 to 3/hartree here), so it puts back nearly all the comb took.
inline constexpr double correction_time_per_hartree = 10.0;
inline constexpr double correction_time = correction_time_per_hartree / hartree_eV; //!< [1/eV]
inline constexpr Reweighting reweighting = Reweighting::unr;
// An extrapolation runs DMC at the time step and at each half of the one
// before, down to a quarter: three points, whose line's intercept has
// about 1.2 times the error of one of them.
inline constexpr int extrapolation_time_steps = 3;
// With the nuclei moving, four, so that a bend shows against the line; and
// equilibration over several of the nuclei's correlation times (some
// 50/hartree for H2: 1/(E(v=1) - E(v=0))), not the electrons' few.
inline constexpr int moving_nuclei_time_steps = 4;
inline constexpr double moving_nuclei_equilibration_time = 300.0 / hartree_eV; //!< [1/eV]
// Production with the nuclei moving, at the default 0.02: 16 of the
// energy's blocks of 3 tau_R, blocks a power of two in steps. tau_R, about
// 1/(E(v=1) - E(v=0)), grows as the root of the nuclei's reduced mass, and
// a replica's estimate of it runs some 1.4 times the true one (D2's 152/
// hartree read as 202 +- 39): its blocks then 65,536 steps, 16 of them
// 1.05e6, which D2's 1,140,000 hold; 800,000 for H2.
inline std::int64_t moving_nuclei_steps(double reduced_mass) {
  constexpr double h2_steps = 800000;
  const double h2 = ::reduced_mass(proton_mass, proton_mass);
  return std::int64_t(std::ceil(h2_steps * std::sqrt(reduced_mass / h2) / 1e4) * 1e4);
}

} // namespace walk_defaults

// The steps of time_step that span a time, saturated at the most an int64
// holds (a time step too small for any run, which its work then refuses).
inline std::int64_t steps_over(double time, double time_step) {
  const double steps = std::ceil(time / time_step);
  return steps < 0x1p63 ? std::int64_t(steps) : std::numeric_limits<std::int64_t>::max();
}

// steps k times, saturated as steps_over's.
inline std::int64_t times(std::int64_t steps, std::int64_t k) {
  return steps > std::numeric_limits<std::int64_t>::max() / k
             ? std::numeric_limits<std::int64_t>::max()
             : steps * k;
}

// A task of walkers walkers each walk, VMC and DMC (at time_step [1/eV])
// each for at most steps production steps, both walks reported, no target
// error and no time limit.
inline TaskSettings default_task(int walkers, double time_step, std::int64_t steps) {
  TaskSettings t;
  WalkSettings& v = t.variational;
  v.walkers = walkers;
  v.time_step = walk_defaults::vmc_time_step;
  v.equilibration_steps = walk_defaults::vmc_equilibration_steps;
  v.steps = steps;
  v.check_interval = walk_defaults::check_interval;
  WalkSettings& d = t.diffusion;
  d.walkers = walkers;
  d.time_step = time_step;
  d.equilibration_steps = steps_over(walk_defaults::equilibration_time, time_step);
  d.steps = steps;
  d.feedback_time = walk_defaults::feedback_time;
  d.correction_time = walk_defaults::correction_time;
  d.reweighting = walk_defaults::reweighting;
  d.check_interval = walk_defaults::check_interval;
  t.optimisation.time_step = walk_defaults::vmc_time_step;
  return t;
}

// DMC's settings at each time step of an extrapolation from its settings
// at the first, tau: tau, tau/2, tau/4, each over the imaginary time of the
// first (steps and equilibration in proportion to 1/tau; time_steps of
// them), so that each
// time step's energy has about the same error.
inline std::vector<WalkSettings>
extrapolation_walks(const WalkSettings& diffusion,
                    int time_steps = walk_defaults::extrapolation_time_steps) {
  std::vector<WalkSettings> walks;
  for (int k = 0; k < time_steps; ++k) {
    WalkSettings w = diffusion;
    const std::int64_t fraction = std::int64_t(1) << k;
    w.time_step = diffusion.time_step / double(fraction);
    w.equilibration_steps = times(diffusion.equilibration_steps, fraction);
    w.steps = times(diffusion.steps, fraction);
    walks.push_back(w);
  }
  return walks;
}
