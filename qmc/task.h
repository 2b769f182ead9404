// One unit of parallel work: one replica at one distance. It owns its
// trial parameters, its streams (keyed by seed, distance and replica) and
// its ensemble, and shares nothing with other tasks, so its result does
// not depend on the thread that runs it or on the tasks beside it.
#pragma once

#include <cstdint>

#include "qmc/results.h"
#include "qmc/settings.h"
#include "qmc/walk_control.h"

// VMC from a start about the protons; DMC from VMC's last ensemble.
TaskResult run_task(const TaskSettings& settings, double distance, int replica, std::uint32_t seed,
                    const WalkControl& control);
