#include "scan/level_marks.h"

#include <algorithm>

#include "curve/curve_analysis.h"
#include "curve/curve_report.h"
#include "reference/literature_units.h"

namespace {

constexpr int fit_samples = 300;

// The curve from a to b [bohr] in the plot's Angstrom and eV.
Curve sampled(const FittedCurve& curve, double a, double b, Stroke stroke) {
  Curve line;
  line.stroke = std::move(stroke);
  for (int i = 0; i <= fit_samples && a < b; ++i) {
    const double r = a + (b - a) * i / fit_samples;
    line.points.push_back({r * codata_bohr_angstrom, eV_of_hartree(curve.energy(r))});
  }
  return line;
}

} // namespace

void add_vibrational_levels(Plot& plot, std::span<const CurvePoint> points, Rgb colour,
                            const Isotopologue& molecule) {
  const std::vector<CurveSample> samples = dmc_samples(points);
  if (analysis_refusal(samples))
    return;
  const FittedCurve curve(samples);
  const std::optional<CurveConstants> constants = analyse_curve(curve, molecule.reduced_mass());
  if (!constants)
    return;
  const Scale& h = plot.axes.h;
  // The fit the levels sit on, through the points; dashed beyond the last,
  // where it is the long-range form's.
  Curve fit = sampled(curve, curve.first(), curve.last(), {2, colour, {}});
  fit.legend = "DMC curve's fit";
  plot.marks.push_back(std::move(fit));
  plot.marks.push_back(
      sampled(curve, curve.last(), h.upper / codata_bohr_angstrom, {2, colour, {12, 12}}));
  bool first = true;
  for (const VibrationalLevel& level : constants->levels) {
    Curve line;
    line.stroke = {2, colour, {}};
    const double e = eV_of_hartree(level.energy);
    line.points = {{std::clamp(level.inner_turning * codata_bohr_angstrom, h.lower, h.upper), e},
                   {std::clamp(level.outer_turning * codata_bohr_angstrom, h.lower, h.upper), e}};
    if (first)
      line.legend = "its vibrational levels (J = 0" +
                    (molecule.name == h2().name ? "" : ", " + std::string(molecule.name)) + ")";
    first = false;
    plot.marks.push_back(std::move(line));
  }
}
