// A curve's constants as the user reads them: each with the bootstrap's
// error and the same analysis of the exact curve in reference/ beside it,
// in a fixed order (R_e, D_e, omega_e, omega_e_x_e, ZPE, D_0, levels, then
// G_1 to G_n), and as the CSV text of --analysis, which ends with the
// reduced mass of the nuclei they are for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curve/curve_analysis.h"
#include "curve/curve_point.h"
#include "model/isotopologue.h"

struct Quantity {
  std::string name;
  std::string unit; //!< "bohr", "cm^-1", or empty for a count
  double value = 0;
  double error = 0; //!< the bootstrap's standard deviation; NaN without one
  double exact = 0; //!< NaN where the exact curve has no such quantity
};

struct CurveReport {
  std::string molecule;    //!< whose levels: "H2", "HD", ...
  double reduced_mass = 0; //!< of its nuclei [electron masses]
  CurveConstants constants;
  std::vector<Quantity> quantities;
  int resamples = 0; //!< drawn
  int failed = 0;    //!< of them, those whose curve gave no analysis
};

// The DMC points with an energy and an error above zero, as the analysis
// takes them [bohr, hartree], distance increasing.
std::vector<CurveSample> dmc_samples(std::span<const CurvePoint> points);

// The analysis for one isotopologue's nuclei; empty when the samples do not
// span a minimum or the curve holds no level.
std::optional<CurveReport> curve_report(std::span<const CurveSample> samples, int threads,
                                        const Isotopologue& molecule = h2());

// The analysis of reference/'s table for a molecule's nuclei, made once.
const CurveConstants& exact_constants(const Isotopologue& molecule = h2());

inline constexpr const char* analysis_header = "quantity,value,error,exact,unit";
std::string analysis_csv_text(const CurveReport& report);
