// What VMC and DMC do alike around their steps: each walker's state taken
// again at the walk's own time step, and each step's walker-steps counted,
// shown, and checked for non-finite local energies.
#pragma once

#include <cstdint>
#include <vector>

#include "qmc/move.h"
#include "qmc/results.h"
#include "qmc/walk_control.h"

// More walker-steps with a non-finite local energy than this fail the walk:
// a few are a trial function's rounding far out, more are a fault.
inline constexpr std::int64_t most_nonfinite_walker_steps = 10;

// The drift's cap depends on the time step, and an ensemble may come from a
// walk with another one.
void restart_walkers(const TrialParameters& p, const DriftDiffusionMove& move,
                     std::vector<WalkerState>& ensemble);

// Counts a step of `walkers` walker-steps; false, with the walk failed and
// the note saying why, once too many of them were not finite.
bool count_step(std::int64_t walkers, const WalkControl& control, WalkResult& result);
