// The vibrational levels of the DMC curve in the plot, as the textbook
// draws them: each a horizontal line across the well between its
// classical turning points.
#pragma once

#include <span>

#include "curve/curve_point.h"
#include "display/plot.h"
#include "model/isotopologue.h"

// Adds a molecule's levels to an energy plot in Angstrom and eV, within its
// horizontal scale; nothing when the DMC points do not span a minimum.
void add_vibrational_levels(Plot& plot, std::span<const CurvePoint> points, Rgb colour,
                            const Isotopologue& molecule);
