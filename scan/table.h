// The table h2qmc-scan prints on standard output: one row per distance
// with E_VMC and E_DMC, each with its error, the exact energy and how many
// errors DMC lies from it; a '!' marks a number that cannot be trusted,
// with the reason below the table; then one line with the settings.
#pragma once

#include <span>
#include <string>

#include "scan/rows.h"

std::string table_text(std::span<const Row> rows, bool vmc, bool dmc);
