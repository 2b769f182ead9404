// What a scan's finished distances become for the table, the CSV file, the
// plot and the analysis: one point per distance and method
// (curve/curve_point.h), in the literature's units, the exact energy beside
// each, its mark from the verdict the walks' combination gave and from the
// target asked for. An extrapolation has a DMC point for each time step and
// a dmc0 point for its line at tau = 0.
#pragma once

#include <vector>

#include "curve/curve_point.h"
#include "tasks/results.h"
#include "tasks/task_settings.h"

// The points of the finished distances, in distance order, VMC before DMC,
// an extrapolation's time steps in its order and dmc0 last.
std::vector<CurvePoint> rows_of(const std::vector<DistanceResult>& results,
                                const ScanSettings& settings);
