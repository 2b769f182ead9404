// The molecule's geometry: protons on the z axis at -shalf and +shalf, and
// the five pair distances of a walker.
#pragma once

#include "sampling/walker.h"

// A walker's coordinates, grouped by coordinate, and its pair distances.
struct Radii {
  float x1, x2, y1, y2, z1, z2;
  float r1l, r2l, r1r, r2r, r12;
};

Radii radii(const Walker& walker);
