// The picture of a scan: above, the energies of VMC and DMC with their
// error bars against the exact Born-Oppenheimer curve and the dissociation
// limit; below, DMC less the exact energy in meV, where its error bars
// show; the settings in small print at the foot.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "display/page.h"
#include "scan/rows.h"

Page curve_page(std::span<const Row> rows, const std::vector<std::string>& small_print);
