// Drift of a walker, vdfac times the gradient of ln(phi) with respect to its
// six coordinates [Angstrom], in walker order.
#pragma once

#include "sampling/walker.h"

void drift(const Walker& walker, Walker& v);
