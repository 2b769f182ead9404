// The fitted DMC curve in the plot and the vibrational levels on it, as
// the textbook draws them: each a horizontal line across the well between
// its classical turning points.
#pragma once

#include <span>

#include "curve/curve_point.h"
#include "display/plot.h"
#include "model/isotopologue.h"

// Adds the fit and a molecule's levels to an energy plot in Angstrom and
// eV, within its horizontal scale; nothing when the DMC points cannot give
// the curve's constants (curve/curve_report.h's analysis_refusal).
void add_vibrational_levels(Plot& plot, std::span<const CurvePoint> points, Rgb colour,
                            const Isotopologue& molecule);
