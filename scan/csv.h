// The CSV file of a scan: a header line, then one line per distance and
// method. Every number as printf's %.10g of its double, so that the same
// run gives the same bytes; nothing that depends on the clock.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scan/rows.h"

inline constexpr const char* csv_header =
    "distance_A,method,energy_eV,error_eV,exact_eV,walkers,replicas,steps,equilibration_steps,"
    "walker_steps,dtau_per_eV,tau_eff_per_eV,tau_corr_steps,acceptance,variance_eV2,"
    "scatter_error_eV,nonfinite_walker_steps,beta_per_A,seed,note";

std::string csv_text(std::span<const Row> rows, double beta, std::uint64_t seed);
