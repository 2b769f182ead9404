// The validated settings of one VMC or DMC walk. Energies in eV, times in
// 1/eV, lengths in Angstrom: the program's own units.
#pragma once

#include <cstdint>
#include <optional>

// The weight factor of a DMC move: Umrigar, Nightingale and Runge's
// (unr_weight.h) or Zen, Sorella, Gillan, Michaelides and Alfe's
// (zsgma_weight.h).
enum class Reweighting { unr, zsgma };

struct WalkSettings {
  int walkers = 0;                      //!< population (DMC: the comb keeps it fixed)
  double time_step = 0;                 //!< tau [1/eV]
  std::int64_t equilibration_steps = 0; //!< discarded before the estimates
  std::int64_t steps = 0;               //!< production steps, the most with a target
  std::optional<double> target_error;   //!< stop once this replica's error is at most this [eV]
  std::int64_t check_interval = 1000;   //!< steps between looks at the error
  double feedback_time = 0;   //!< DMC: memory of E_T's moving average in the equilibration [1/eV]
  double correction_time = 0; //!< DMC: span of the product of growth factors [1/eV]
  Reweighting reweighting = Reweighting::unr; //!< DMC: the moves' weight factor
};
