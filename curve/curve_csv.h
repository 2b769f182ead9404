// The CSV file of a scan: a header line, then one line per distance and
// method. Energies in hartree and in eV (CODATA 2018, 27.211386245988 eV a
// hartree), the distance in Angstrom (0.529177210903 a bohr) and in bohr,
// time in 1/hartree; the trial function's parameters in the program's own
// units. Every number as printf's %.10g of its double (a distance, once a
// float, as %.7g), so that the same run gives the same bytes; nothing that
// depends on the clock. Read back by the header's names, not the columns'
// places, so a later column does not break an older reader; a file written
// before these units (its energies in the program's eV, its distances in
// the program's Angstrom, its time in their 1/eV: no energy_hartree column)
// is read and converted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "curve/curve_point.h"

inline constexpr const char* csv_header =
    "distance_A,method,distance_bohr,energy_hartree,error_hartree,exact_hartree,energy_eV,"
    "error_eV,exact_eV,mark,walkers,replicas,steps,equilibration_steps,walker_steps,"
    "dtau_per_hartree,tau_eff_per_hartree,tau_corr_steps,acceptance,variance_eV2,"
    "scatter_error_eV,nonfinite_walker_steps,trial,beta_per_A,zeta_per_A,core_A,ionic_weight,"
    "delta_per_A,eta_per_A,pair,seed,note";

// The columns of the trial functions' parameters, every member's, in the
// header's order; a row leaves those of its function's family empty.
inline constexpr const char* parameter_columns[] = {
    "beta_per_A", "zeta_per_A", "core_A", "ionic_weight", "delta_per_A", "eta_per_A", "pair"};

std::string curve_csv_text(const std::vector<CurvePoint>& points);

// A number as the file writes it: %.10g, and nothing for one not finite.
std::string csv_number(double value);

// What a file could not be read for: its line (1 the header, 0 the file
// as a whole) and why.
struct CsvProblem {
  int line = 0;
  std::string message;
};

struct CsvRead {
  std::optional<std::vector<CurvePoint>> points;
  std::vector<int> lines; //!< where each point starts in the file
  bool converted = false; //!< written in the program's own units, and converted
  CsvProblem problem;     //!< when points is empty
};

CsvRead read_curve_csv(const std::string& text);

// The marks of a file from before the mark column, from its notes: a
// target not reached is '*', an informational note none, anything else '!'.
TrustMark mark_of_note(const std::string& note);
