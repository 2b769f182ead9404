#include "scan/level_marks.h"

#include <algorithm>

#include "curve/curve_analysis.h"
#include "curve/curve_report.h"
#include "reference/literature_units.h"

void add_vibrational_levels(Plot& plot, std::span<const CurvePoint> points, Rgb colour,
                            const Isotopologue& molecule) {
  const std::vector<CurveSample> samples = dmc_samples(points);

  if (!spans_minimum(samples))
    return;
  const std::optional<CurveConstants> constants =
      analyse_curve(FittedCurve(samples), molecule.reduced_mass());
  if (!constants)
    return;
  const Scale& h = plot.axes.h;
  bool first = true;
  for (const VibrationalLevel& level : constants->levels) {
    Curve line;
    line.stroke = {2, colour, {}};
    const double e = eV_of_hartree(level.energy);
    line.points = {{std::clamp(level.inner_turning * codata_bohr_angstrom, h.lower, h.upper), e},
                   {std::clamp(level.outer_turning * codata_bohr_angstrom, h.lower, h.upper), e}};
    if (first)
      line.legend = "DMC curve's vibrational levels (J = 0" +
                    (molecule.name == h2().name ? "" : ", " + std::string(molecule.name)) + ")";
    first = false;
    plot.marks.push_back(std::move(line));
  }
}
