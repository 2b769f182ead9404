// What VMC and DMC do alike after each step: its walker-steps counted,
// shown, and checked for non-finite local energies.
#pragma once

#include <cstdint>

#include "walk/walk_control.h"
#include "walk/walk_result.h"

// More walker-steps with a non-finite local energy than this fail the walk:
// a few are a trial function's rounding far out, more are a fault.
inline constexpr std::int64_t most_nonfinite_walker_steps = 10;

// Counts a step of `walkers` walker-steps; false, with the walk failed and
// the note saying why, once too many of them were not finite.
bool count_step(std::int64_t walkers, const WalkControl& control, WalkResult& result);
