// The picture of a scan: above, the energies of VMC and DMC with their
// error bars against the exact Born-Oppenheimer curve and the dissociation
// limit; below, DMC less the exact energy in meV, where its error bars
// show; the settings in small print at the foot, with a word on the error
// bars the circles hide. Rows that cannot be trusted are hollow circles.
// The legend takes a corner where it covers no data, else a place beside
// the panels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "curve/curve_point.h"
#include "display/page.h"
#include "model/isotopologue.h"

// The levels drawn are those of molecule's nuclei.
Page curve_page(std::span<const CurvePoint> rows, const std::vector<std::string>& small_print,
                const Isotopologue& molecule = h2());
