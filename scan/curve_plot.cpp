#include "scan/curve_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "display/minus_sign.h"
#include "display/plot.h"
#include "display/round_scale.h"
#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "scan/level_marks.h"

namespace {

constexpr Rect energy_frame{430, 70, 2850, 1120};
constexpr Rect residual_frame{430, 1290, 2850, 1790};
constexpr Point small_print_at{430, 2010};
constexpr double small_print_height = 28;  //!< [plot units]
constexpr double small_print_spacing = 40; //!< from one line to the next [plot units]
// Labels centre to centre: across, four characters and a wide gap; up
// the side, over twice a label's height (50).
constexpr double across_label_spacing = 350; //!< [plot units]
constexpr double up_label_spacing = 120;     //!< [plot units]
// Either side of the data, as a fraction of its range: the end points'
// crossbars and the exact curve's minimum stay clear of the frame.
constexpr double distance_margin = 0.03;
constexpr double energy_margin = 0.04;
// A legend that finds no clear corner stands right of the frame, beyond
// the ticks (30 units) that point out of it.
constexpr double outside_legend_gap = 60; //!< [plot units]
constexpr double page_edge = 40;          //!< kept free at the page's right [plot units]
constexpr double legend_text_height = 40; //!< [plot units]
constexpr int exact_samples = 300;
constexpr double electronvolt_meV = 1000;
constexpr Rgb dmc_colour{0, 90, 200};
constexpr Rgb vmc_colour{220, 90, 0};
constexpr Rgb exact_colour{0, 0, 0};
constexpr Rgb limit_colour{120, 120, 120};
constexpr const char* untrusted_legend = "not trusted (! in the table)";
// The corners tried for the legend, in turn: a bond curve leaves the lower
// right free, as it rises to the limit.
constexpr Corner legend_corners[] = {Corner::lower_right, Corner::upper_right, Corner::upper_left,
                                     Corner::lower_left};

struct Range {
  double lower = std::numeric_limits<double>::infinity();
  double upper = -std::numeric_limits<double>::infinity();
  void add(double value) {
    if (std::isfinite(value)) {
      lower = std::min(lower, value);
      upper = std::max(upper, value);
    }
  }
  bool empty() const { return !(lower <= upper); }
};

struct Frames {
  Rect energy = energy_frame, residual = residual_frame;
};

struct MethodStyle {
  CurveMethod method;
  Rgb colour;
  const char* legend;
};

constexpr MethodStyle vmc_style{CurveMethod::vmc, vmc_colour, "VMC, trial function"};
constexpr MethodStyle dmc_style{CurveMethod::dmc, dmc_colour, "DMC"};

Scale scale_of(const Range& r, double margin, double length, double spacing, std::string title) {
  return round_scale(
      {r.lower, r.upper, margin, labels_that_fit(length, spacing), std::move(title)});
}

// Titled below the lower panel only.
Scale distance_scale(std::span<const CurvePoint> rows, const Rect& frame) {
  Range distances;
  for (const CurvePoint& row : rows)
    distances.add(row.distance);
  return scale_of(distances, distance_margin, frame.right - frame.left, across_label_spacing, "");
}

bool drawn(const CurvePoint& row, const MethodStyle& style) {
  return row.method == style.method && !row.failed;
}

// The rows of one method that are trusted, or those that are not; in the
// residual panel as the difference to the exact energy [meV].
ErrorBars bars(std::span<const CurvePoint> rows, const MethodStyle& style, bool trusted,
               bool residual) {
  ErrorBars b;
  b.colour = style.colour;
  if (!trusted)
    b.hollow = white;
  for (const CurvePoint& row : rows) {
    if (!drawn(row, style) || row.trusted() != trusted)
      continue;
    const double e = eV_of_hartree(row.energy), error = eV_of_hartree(row.error);
    if (!residual)
      b.points.push_back({row.distance, e, error});
    else if (std::isfinite(row.exact))
      b.points.push_back({row.distance, (e - eV_of_hartree(row.exact)) * electronvolt_meV,
                          error * electronvolt_meV});
  }
  return b;
}

// Filled for the trusted rows, hollow for the others; the filled ones
// carry the legend entry when the method shows at all.
void add_bars(std::vector<Mark>& marks, std::span<const CurvePoint> rows, const MethodStyle& style,
              bool residual) {
  ErrorBars trusted = bars(rows, style, true, residual);
  ErrorBars untrusted = bars(rows, style, false, residual);
  if (!residual && !(trusted.points.empty() && untrusted.points.empty()))
    trusted.legend = style.legend;
  marks.push_back(std::move(trusted));
  marks.push_back(std::move(untrusted));
}

bool any_untrusted(std::span<const CurvePoint> rows) {
  return std::ranges::any_of(rows,
                             [](const CurvePoint& row) { return !row.failed && !row.trusted(); });
}

Curve exact_curve(const Scale& h) {
  Curve c;
  c.stroke = {4, exact_colour, {}};
  c.legend = "exact (Wolniewicz 1993)";
  const double from = std::max(h.lower, h2_exact_curve().shortest() * codata_bohr_angstrom);
  const double to = h.upper;
  for (int i = 0; i <= exact_samples && from < to; ++i) {
    const double r = from + (to - from) * i / exact_samples;
    if (const std::optional<double> e = exact_energy_hartree(r))
      c.points.push_back({r, eV_of_hartree(*e)});
  }
  return c;
}

std::string limit_legend(double limit) {
  char text[64];
  std::snprintf(text, sizeof text, "two H atoms, %.2f eV", limit);
  return with_minus_signs(text);
}

// Every energy with its error bar, the limit and the exact curve's lowest
// point; the curve may leave the frame where it climbs beyond the data.
Range energy_range(std::span<const CurvePoint> rows, const Curve& exact, double limit) {
  Range v;
  v.add(limit);
  for (const CurvePoint& row : rows)
    if (!row.failed) {
      const double e = eV_of_hartree(row.energy), error = eV_of_hartree(row.error);
      v.add(e - (std::isfinite(error) ? error : 0));
      v.add(e + (std::isfinite(error) ? error : 0));
      v.add(eV_of_hartree(row.exact));
    }
  if (!exact.points.empty())
    v.add(std::ranges::min(exact.points, {}, &DataPoint::v).v);
  return v;
}

Plot energy_plot(std::span<const CurvePoint> rows, const Scale& h, const Rect& frame,
                 const Isotopologue& molecule) {
  const double limit = eV_of_hartree(dissociation_limit_hartree);
  Curve exact = exact_curve(h);
  Plot plot;
  plot.axis_style.minus_signs = true;
  plot.axes = {h,
               scale_of(energy_range(rows, exact, limit), energy_margin, frame.bottom - frame.top,
                        up_label_spacing, "E (eV)"),
               frame};
  plot.marks.push_back(std::move(exact));
  plot.marks.push_back(Level{limit, {3, limit_colour, {30, 20}}, limit_legend(limit)});
  add_bars(plot.marks, rows, vmc_style, false);
  add_bars(plot.marks, rows, dmc_style, false);
  add_vibrational_levels(plot, rows, dmc_colour, molecule);
  if (any_untrusted(rows)) {
    // No points: only its legend entry, a hollow black circle.
    ErrorBars sample;
    sample.colour = black;
    sample.legend = untrusted_legend;
    sample.hollow = white;
    plot.marks.push_back(std::move(sample));
  }
  return plot;
}

Legend legend_style() {
  return {Corner::lower_right, legend_text_height, black, white, black, {}};
}

std::optional<Legend> clear_corner_legend(const Plot& plot) {
  const Page marks = page_of(plot);
  Legend legend = legend_style();
  for (Corner corner : legend_corners) {
    legend.corner = corner;
    if (!covers_marks(marks, legend_box(plot.axes, plot.marks, legend)))
      return legend;
  }
  return std::nullopt;
}

Plot residual_plot(std::span<const CurvePoint> rows, const Scale& h, const Rect& frame) {
  Plot plot;
  plot.axis_style.minus_signs = true;
  plot.marks.push_back(Level{0, {3, exact_colour, {}}, ""});
  add_bars(plot.marks, rows, dmc_style, true);
  Range v;
  v.add(0);
  for (const Mark& mark : plot.marks)
    if (const auto* b = std::get_if<ErrorBars>(&mark))
      for (const Measured& m : b->points) {
        v.add(m.v - m.error);
        v.add(m.v + m.error);
      }
  plot.axes = {h,
               scale_of(v, energy_margin, frame.bottom - frame.top, up_label_spacing,
                        "DMC \u2212 exact\n(meV)"),
               frame};
  return plot;
}

// The energy panel's error bars that its circles hide, of the rows whose
// difference to the exact energy the lower panel does not show.
std::optional<std::string> hidden_bars_note(std::span<const CurvePoint> rows, const Axes& axes,
                                            double diameter) {
  const double per_eV = (axes.frame.bottom - axes.frame.top) / (axes.v.upper - axes.v.lower);
  std::string note;
  for (const MethodStyle& style : {vmc_style, dmc_style}) {
    Range hidden;
    for (const CurvePoint& row : rows) {
      const double error = eV_of_hartree(row.error);
      if (drawn(row, style) && !(style.method == CurveMethod::dmc && std::isfinite(row.exact)) &&
          2 * error * per_eV < diameter)
        hidden.add(error * electronvolt_meV);
    }
    if (hidden.empty())
      continue;
    char text[96];
    const char* name = style.method == CurveMethod::vmc ? "VMC" : "DMC";
    if (hidden.upper - hidden.lower < 0.05)
      std::snprintf(text, sizeof text, "%s %.1f meV", name, hidden.lower);
    else
      std::snprintf(text, sizeof text, "%s %.1f to %.1f meV", name, hidden.lower, hidden.upper);
    note += (note.empty() ? "" : ", ") + std::string(text);
  }
  if (note.empty())
    return std::nullopt;
  return "Error bars smaller than their circles: " + note;
}

// The energy panel with its legend in the first clear corner; with none
// clear, both panels narrow alike and the legend stands beside them.
Plot energy_panel(std::span<const CurvePoint> rows, Frames& frames, const Isotopologue& molecule) {
  Plot energy = energy_plot(rows, distance_scale(rows, frames.energy), frames.energy, molecule);
  energy.legend = clear_corner_legend(energy);
  if (energy.legend)
    return energy;
  Legend outside = legend_style();
  outside.at = Point{0, frames.energy.top};
  const double width = [&] {
    const Rect box = legend_box(energy.axes, energy.marks, outside);
    return box.right - box.left;
  }();
  frames.energy.right = frames.residual.right = page_width - page_edge - width - outside_legend_gap;
  outside.at->x = frames.energy.right + outside_legend_gap;
  energy = energy_plot(rows, distance_scale(rows, frames.energy), frames.energy, molecule);
  energy.legend = outside;
  return energy;
}

void add_small_print(Page& page, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    page.items.push_back(
        Text{{small_print_at.x, small_print_at.y + small_print_spacing * double(i)},
             lines[i],
             small_print_height,
             Align::start,
             Align::start,
             black});
}

} // namespace

Page curve_page(std::span<const CurvePoint> rows, const std::vector<std::string>& small_print,
                const Isotopologue& molecule) {
  Frames frames;
  const Plot energy = energy_panel(rows, frames, molecule);
  Page page = page_of(energy);
  Scale distances = energy.axes.h;
  distances.title = "R (\u00c5)";
  const Page residuals = page_of(residual_plot(rows, distances, frames.residual));
  page.items.insert(page.items.end(), residuals.items.begin(), residuals.items.end());
  std::vector<std::string> lines;
  for (const std::string& line : small_print)
    lines.push_back(with_minus_signs(line));
  if (std::optional<std::string> note = hidden_bars_note(rows, energy.axes, ErrorBars{}.diameter))
    lines.push_back(*note);
  add_small_print(page, lines);
  return page;
}
