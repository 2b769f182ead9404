// DMC's energy at tau -> 0 from its energies at a few time steps: the
// weighted line through them (stats/weighted_line.h), whose intercept has
// the error the time steps' errors give. The time-step error of this DMC
// is linear in tau at small tau, so two or three time steps there fix the
// line, and the chi^2 of the points about it says whether they are there.
#pragma once

#include <span>

#include "tasks/results.h"

// Below this tail probability of chi^2 the points are taken to lie off a
// line, and the intercept is not trusted.
inline constexpr double least_line_probability = 1e-3;

// At least two time steps.
TimeStepExtrapolation extrapolate_to_zero(std::span<const TimeStepResult> time_steps);
