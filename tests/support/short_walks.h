// Walk settings for short test runs.
#pragma once

#include <cstdint>

#include "reference/units.h"
#include "walk/walk_settings.h"

inline WalkSettings walk_settings(int walkers, double time_step_per_hartree,
                                  std::int64_t equilibration_steps, std::int64_t steps,
                                  double feedback_per_hartree = 1.0,
                                  double correction_per_hartree = 10.0) {
  WalkSettings s;
  s.walkers = walkers;
  s.time_step = time_step_per_hartree / hartree_eV;
  s.equilibration_steps = equilibration_steps;
  s.steps = steps;
  s.feedback_time = feedback_per_hartree / hartree_eV;
  s.correction_time = correction_per_hartree / hartree_eV;
  return s;
}
