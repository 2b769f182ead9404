// The correlated trial wave function: one molecular orbital chi_L + chi_R per
// electron times the correlation factor fee(r12). Never normalised.
#pragma once

#include "sampling/walker.h"

float phi(const Walker& walker);
