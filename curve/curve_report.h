// A curve's constants as the user reads them: each with the bootstrap's
// error, the fit's own error beside it, and the same analysis of the exact
// curve in reference/, in a fixed order (R_e, D_e, omega_e, omega_e_x_e,
// ZPE, D_0, levels, then G_1 to G_n), and as the CSV text of --analysis,
// which ends with the reduced mass of the nuclei they are for.
//
// The fit's own error is measured, not modelled: the exact curve's
// energies at the same distances, with the same errors, are fitted and
// analysed as the points are, and what that gives less what the exact
// curve itself gives is the error the fit makes on this grid (the spline
// between the points, its smoothing, the long-range tail beyond the last).
// A constant is marked '*' where that error exceeds a third of the
// bootstrap's (the two together, its σ, are then its error), and '!' where
// it cannot be taken as it stands: few resamples gave it, the exact curve
// on this grid has no such constant to measure the fit's error by, or the
// errors make it meaningless (then it is not printed at all); each mark
// with its reason.
#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curve/curve_analysis.h"
#include "curve/curve_point.h"
#include "model/isotopologue.h"

enum class ConstantMark { none, fit_dominated, untrusted };

// '*', '!' or ' '.
char constant_mark_symbol(ConstantMark mark);

struct Quantity {
  std::string name;
  std::string unit; //!< "bohr", "cm^-1", or empty for a count
  double value = 0;
  double error = 0;     //!< the bootstrap's standard deviation; NaN without one
  double fit_error = 0; //!< the fit's own on this grid; NaN where it cannot be measured
  double exact = 0;     //!< NaN where the exact curve has no such quantity
  int resamples = 0;    //!< that gave it
  ConstantMark mark = ConstantMark::none;
  bool meaningless = false; //!< marked '!', and no value to show
  std::string why;          //!< of the mark

  // The bootstrap's error and the fit's together, in quadrature.
  double combined_error() const;
};

struct CurveReport {
  std::string molecule;    //!< whose levels: "H2", "HD", ...
  double reduced_mass = 0; //!< of its nuclei [electron masses]
  CurveConstants constants;
  std::vector<Quantity> quantities;
  int resamples = 0;              //!< drawn
  int failed = 0;                 //!< of them, those whose curve gave no analysis
  std::vector<std::string> notes; //!< what the whole curve says beside its constants
};

// Whether the analysis takes a point: DMC, with an energy and an error
// above zero.
bool analysed(const CurvePoint& point);

// The points it takes [bohr, hartree], distance increasing.
std::vector<CurveSample> dmc_samples(std::span<const CurvePoint> points);

// Why points cannot give the curve's constants, in a sentence, and the
// distance [bohr] of the point it is about (the lowest, the first of the
// widest step, the one whose error the fit cannot weigh).
struct AnalysisRefusal {
  std::string why;
  double distance = 0;
};

// Nothing if the points can give the constants; else why not: fewer than
// four, the lowest one at an end (the minimum not spanned), an error the
// fit cannot weigh, or a grid so coarse about the minimum that the exact
// curve on it gives no analysis or steps wider than most_step_about_minimum.
std::optional<AnalysisRefusal> analysis_refusal(std::span<const CurveSample> samples);

// The same of a grid of distances [bohr] before any energy is known, judged
// by the exact curve on it.
std::optional<AnalysisRefusal> grid_refusal(std::span<const double> distances);

// The widest step between the points about the minimum, from the last one
// below 1.0 bohr to the first beyond 2.0 (the well up to its zero-point
// level and past it) [bohr]. See curve_report.cpp for why.
inline constexpr double most_step_about_minimum = 0.75;

// The analysis for one isotopologue's nuclei; empty when analysis_refusal
// says why not, or when the curve holds no level, or once cancel is raised.
std::optional<CurveReport> curve_report(std::span<const CurveSample> samples, int threads,
                                        const Isotopologue& molecule = h2(),
                                        const std::atomic<bool>* cancel = nullptr);

// The analysis of the exact curve itself for a molecule's nuclei, made once.
const CurveConstants& exact_constants(const Isotopologue& molecule = h2());

// The constants marked '!', by name: "D_e, G_14"; empty if none is.
std::string marked_quantities(const CurveReport& report);

inline constexpr const char* analysis_header =
    "quantity,value,error,fit_error,exact,unit,resamples,mark,why";
std::string analysis_csv_text(const CurveReport& report);
