// The time-step dependence of an all-particle DMC run as a picture: each
// time step's energy less a reference, in cm^-1, with its error bar, and
// the extrapolation to tau = 0 that the points choose (stats/polynomial_fit.h)
// drawn through them, its value at 0 with its error.
//
//   h2qmc-time-step-picture FILE.png REFERENCE_HARTREE TITLE < points
//
// points: lines "tau energy error", tau per hartree, energy and error in
// hartree (the rows of h2qmc-scan --nuclei moving's table).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "display/page_file.h"
#include "display/plot.h"
#include "display/round_scale.h"
#include "stats/polynomial_fit.h"

namespace {

constexpr double wavenumbers_per_hartree = 219474.6313632;
constexpr Rgb points_colour{0, 90, 200}, fit_colour{220, 90, 0};

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.png REFERENCE_HARTREE TITLE < points\n", argv[0]);
    return 2;
  }
  const double reference = std::stod(argv[2]);
  std::vector<double> tau, energy, error;
  for (double t, e, s; std::cin >> t >> e >> s;) {
    tau.push_back(t);
    energy.push_back(e);
    error.push_back(s);
  }
  const PolynomialFit fit = extrapolation_to_zero(tau, energy, error);
  if (fit.degree < 0) {
    std::fprintf(stderr, "%s: no extrapolation through these points\n", argv[0]);
    return 1;
  }
  auto shown = [&](double e) { return (e - reference) * wavenumbers_per_hartree; };
  ErrorBars points;
  points.colour = points_colour;
  points.legend = "DMC at each time step";
  double lowest = 0, highest = 0, longest = 0;
  for (std::size_t i = 0; i < tau.size(); ++i) {
    const double v = shown(energy[i]), s = error[i] * wavenumbers_per_hartree;
    points.points.push_back({tau[i], v, s});
    lowest = std::min(lowest, v - s);
    highest = std::max(highest, v + s);
    longest = std::max(longest, tau[i]);
  }
  Curve line;
  line.stroke = {3, fit_colour, {}};
  line.legend = fit.degree == 1 ? "weighted line" : "weighted quadratic";
  for (int k = 0; k <= 50; ++k) {
    const double t = longest * k / 50;
    double e = 0;
    for (std::size_t c = fit.coefficients.size(); c-- > 0;)
      e = e * t + fit.coefficients[c];
    line.points.push_back({t, shown(e)});
  }
  const double zero = shown(fit.intercept()),
               zero_error = fit.intercept_error * wavenumbers_per_hartree;
  ErrorBars at_zero{.points = {{0, zero, zero_error}},
                    .colour = fit_colour,
                    .legend = "at \u03c4 = 0",
                    .hollow = white};
  lowest = std::min(lowest, zero - zero_error);
  highest = std::max(highest, zero + zero_error);
  Plot plot;
  plot.axis_style.minus_signs = true;
  plot.axes = {round_scale({0, longest, 0.05, 6, "\u03c4 (1/hartree)"}),
               round_scale({lowest, highest, 0.08, 7, std::string(argv[3]) + " (cm\u207b\u00b9)"}),
               default_frame};
  plot.marks = {Level{0, {3, black, {20, 12}}, "reference"}, points, line, at_zero};
  // The first corner whose box hides no point (the step the longest is
  // often up the right-hand side); the upper right if every one would.
  const Page marks = page_of(plot);
  plot.legend = Legend{};
  for (Corner corner :
       {Corner::upper_right, Corner::upper_left, Corner::lower_right, Corner::lower_left}) {
    Legend legend;
    legend.corner = corner;
    if (!covers_marks(marks, legend_box(plot.axes, plot.marks, legend))) {
      plot.legend = legend;
      break;
    }
  }
  if (const std::optional<std::string> why = write_page(page_of(plot), argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], why->c_str());
    return 1;
  }
  return 0;
}
