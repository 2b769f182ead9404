// The scan's picture as a page: every mark whole inside its frame, the
// ranges ending on round ticks, the legend clear of the data, labels that
// fit their panel, hollow circles for the rows that cannot be trusted,
// minus signs for negative numbers and a word on the error bars the
// circles hide.
#include "scan/curve_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/axes.h"
#include "display/page_items.h"
#include "display/render.h"
#include "display/rgb_print.h"
#include "reference/exact_curve.h"
#include "reference/literature_units.h"

namespace {

const std::string settings = "both, 250 walkers x 4 replicas, dtau 0.000184/eV, beta 0.25/\u00c5, "
                             "800000 steps or error 0.009 eV, seed 1";
const std::string minus = "\u2212";

// The exact energy at a distance [Angstrom], in eV.
double exact_eV(double distance) {
  return eV_of_hartree(*exact_energy_hartree(distance));
}

// A point from its energy and error in eV.
CurvePoint row(double distance, CurveMethod method, double mean, double error,
               bool trusted = true) {
  CurvePoint r;
  r.distance = distance;
  r.method = method;
  r.energy = hartree_of_eV(mean);
  r.error = hartree_of_eV(error);
  r.exact = *exact_energy_hartree(distance);
  r.mark = trusted ? TrustMark::none : TrustMark::untrusted;
  return r;
}

// As a run gives them: VMC some 1.5 eV above the exact curve with errors
// of a few meV, DMC on it within about its error of 20 meV.
std::vector<CurvePoint> bond_rows(const std::vector<double>& distances) {
  std::vector<CurvePoint> rows;
  const double scatter[] = {0.6, -1.1, 0.3, 1.4, -0.4, -0.9, 0.8};
  for (std::size_t i = 0; i < distances.size(); ++i) {
    const double r = distances[i], exact = exact_eV(r);
    rows.push_back(row(r, CurveMethod::vmc, exact + 1.2 + 0.4 * r, 0.003 + 0.001 * r));
    rows.push_back(row(r, CurveMethod::dmc, exact + 0.02 * scatter[i % 7], 0.02));
  }
  return rows;
}

std::vector<double> grid(double from, double to, int points) {
  std::vector<double> d;
  for (int i = 0; i < points; ++i)
    d.push_back(from + (to - from) * i / (points - 1));
  return d;
}

struct Panels {
  Rect energy, residual;
};

// The frames as the axes draw them: the long horizontal lines, top and
// bottom of the upper panel, then of the lower one.
Panels panels_of(const Page& page) {
  std::vector<Line> sides;
  for (const Line& l : items_of<Line>(page))
    if (l.from.y == l.to.y && std::abs(l.to.x - l.from.x) > 1000)
      sides.push_back(l);
  EXPECT_EQ(sides.size(), 4u);
  if (sides.size() != 4)
    return {};
  std::ranges::sort(sides, {}, [](const Line& l) { return l.from.y; });
  auto rect = [](const Line& top, const Line& bottom) {
    return Rect{std::min(top.from.x, top.to.x), top.from.y, std::max(top.from.x, top.to.x),
                bottom.from.y};
  };
  return {rect(sides[0], sides[1]), rect(sides[2], sides[3])};
}

// A label's value; its sign, if any, a minus sign in front.
double number_in(const std::string& text) {
  if (text.starts_with(minus))
    return -std::stod(text.substr(minus.size()));
  return std::stod(text);
}

bool is_number(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.-\xe2\x88\x92") == std::string::npos;
}

struct Label {
  double value;
  Point at;
};

// The numbers under the lower panel, left to right.
std::vector<Label> distance_labels(const Page& page, const Rect& residual) {
  std::vector<Label> labels;
  for (const Text& t : items_of<Text>(page))
    if (t.halign == Align::centre && t.anchor.y > residual.bottom &&
        t.anchor.y < residual.bottom + 100 && is_number(t.text))
      labels.push_back({number_in(t.text), t.anchor});
  std::ranges::sort(labels, {}, [](const Label& l) { return l.at.x; });
  return labels;
}

// The numbers left of a panel, top to bottom.
std::vector<Text> side_labels(const Page& page, const Rect& frame) {
  std::vector<Text> labels;
  for (const Text& t : items_of<Text>(page))
    if (t.halign == Align::end && t.angle == 0 && t.anchor.x < frame.left &&
        t.anchor.y >= frame.top - 1 && t.anchor.y <= frame.bottom + 1 && is_number(t.text))
      labels.push_back(t);
  std::ranges::sort(labels, {}, [](const Text& t) { return t.anchor.y; });
  return labels;
}

std::size_t legend_index(const Page& page) {
  return std::ranges::find_if(page.items,
                              [](const Item& i) { return std::holds_alternative<Box>(i); }) -
         page.items.begin();
}

bool inside(Point p, const Rect& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a path, as wide as it is drawn and where its clip lets it show,
// passes over the box: walked in steps of a unit.
bool path_over(const Polyline& path, const Rect& box) {
  const double half = path.width / 2;
  const Rect grown{box.left - half, box.top - half, box.right + half, box.bottom + half};
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    const Point a = path.points[i - 1], b = path.points[i];
    const int steps = 1 + int(std::hypot(b.x - a.x, b.y - a.y));
    for (int k = 0; k <= steps; ++k) {
      const Point p{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps};
      if (inside(p, grown) && inside(p, path.clip))
        return true;
    }
  }
  return false;
}

struct CurveCase {
  std::string name;
  std::vector<double> distances;
};

std::ostream& operator<<(std::ostream& os, const CurveCase& c) {
  return os << c.name;
}

class BondCurve : public testing::TestWithParam<CurveCase> {
protected:
  const std::vector<CurvePoint> rows = bond_rows(GetParam().distances);
  const Page page = curve_page(rows, {settings});
  const Panels panels = panels_of(page);
};

// The end points were cut in half by the frame: now every circle is
// whole, and every bar and crossbar ends inside its clip.
TEST_P(BondCurve, EveryMarkIsWholeInsideItsFrame) {
  const std::vector<Box> boxes = items_of<Box>(page);
  ASSERT_EQ(boxes.size(), 1u);
  int discs = 0;
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    if (const Disc* d = std::get_if<Disc>(&page.items[i]);
        d != nullptr && !(d->colour == white) && !inside(d->centre, boxes[0].rect)) {
      const Rect box = visible_box(*d),
                 whole{d->centre.x - d->diameter / 2, d->centre.y - d->diameter / 2,
                       d->centre.x + d->diameter / 2, d->centre.y + d->diameter / 2};
      EXPECT_TRUE(box.left == whole.left && box.right == whole.right && box.top == whole.top &&
                  box.bottom == whole.bottom)
          << "circle at " << d->centre.x << ", " << d->centre.y << " cut by its frame";
      ++discs;
    }
    if (const Polyline* p = std::get_if<Polyline>(&page.items[i]);
        p != nullptr && p->points.size() == 2 && p->dash.solid() &&
        std::abs(p->points[1].x - p->points[0].x) < 100) {
      for (Point end : p->points)
        EXPECT_TRUE(inside(end, p->clip)) << "bar or crossbar end at " << end.x << ", " << end.y;
    }
  }
  EXPECT_GE(discs, 3 * int(GetParam().distances.size())) << "VMC, DMC and DMC less exact";
}

// The distance axis ends on a label or halfway between two, beyond the
// first and the last distance.
TEST_P(BondCurve, DistanceRangeEndsOnRoundTicksBeyondTheData) {
  const std::vector<Label> labels = distance_labels(page, panels.residual);
  ASSERT_GE(labels.size(), 2u);
  const double step = labels[1].value - labels[0].value;
  const double per_unit = (labels[1].at.x - labels[0].at.x) / step;
  const Rect& frame = panels.residual;
  for (double x : {frame.left, frame.right}) {
    const double value = labels[0].value + (x - labels[0].at.x) / per_unit;
    const double halves = value / (step / 2);
    EXPECT_NEAR(halves, std::round(halves), 1e-6) << "the frame ends at " << value;
  }
  const double lowest = labels[0].value + (frame.left - labels[0].at.x) / per_unit;
  const double highest = labels[0].value + (frame.right - labels[0].at.x) / per_unit;
  const auto [shortest, longest] = std::ranges::minmax(GetParam().distances);
  EXPECT_LT(lowest, shortest);
  EXPECT_GT(highest, longest);
  // One scale for both panels.
  EXPECT_EQ(panels.energy.left, panels.residual.left);
  EXPECT_EQ(panels.energy.right, panels.residual.right);
}

// The exact curve's minimum touched the bottom of the frame: its lowest
// point now keeps clear of it by a good part of the margin.
TEST_P(BondCurve, ExactCurveStaysClearOfTheBottom) {
  const std::vector<Polyline> paths = items_of<Polyline>(page);
  const auto exact =
      std::ranges::max_element(paths, {}, [](const Polyline& p) { return p.points.size(); });
  ASSERT_NE(exact, paths.end());
  ASSERT_GT(exact->points.size(), 100u);
  const double lowest = std::ranges::max(exact->points, {}, &Point::y).y;
  const double height = panels.energy.bottom - panels.energy.top;
  EXPECT_LT(lowest, panels.energy.bottom - 0.02 * height);
}

// The opaque box covers no circle and no stretch of a path drawn before
// it, inside a corner when one is clear, beside the frame otherwise.
TEST_P(BondCurve, LegendCoversNoData) {
  const std::vector<Box> boxes = items_of<Box>(page);
  ASSERT_EQ(boxes.size(), 1u);
  const Rect box = boxes[0].rect;
  const std::size_t legend = legend_index(page);
  for (std::size_t i = 0; i < legend; ++i) {
    if (const Disc* d = std::get_if<Disc>(&page.items[i])) {
      EXPECT_FALSE(overlap(visible_box(*d), box))
          << "covers the circle at " << d->centre.x << ", " << d->centre.y;
    }
    if (const Polyline* p = std::get_if<Polyline>(&page.items[i])) {
      EXPECT_FALSE(path_over(*p, box)) << "covers a path from " << p->points[0].x << ", "
                                       << p->points[0].y << " of " << p->points.size() << " points";
    }
  }
  EXPECT_LE(box.right, page_width);
  EXPECT_TRUE(box.right <= panels.energy.right || box.left > panels.energy.right)
      << "half over the frame";
}

// Each label of the lower panel keeps its own room: half a label's height
// at least between neighbours, and the title's lines no longer than the
// panel is high.
TEST_P(BondCurve, ResidualLabelsAndTitleFitThePanel) {
  const Rect& frame = panels.residual;
  const std::vector<Text> labels = side_labels(page, frame);
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 1; i < labels.size(); ++i)
    EXPECT_GE(labels[i].anchor.y - labels[i - 1].anchor.y, 1.5 * labels[i].height)
        << labels[i - 1].text << " and " << labels[i].text;
  int title_lines = 0;
  for (const Text& t : items_of<Text>(page))
    if (t.angle == 90 && t.anchor.y > frame.top && t.anchor.y < frame.bottom) {
      EXPECT_LE(text_width(t.text, t.height), frame.bottom - frame.top) << t.text;
      ++title_lines;
    }
  EXPECT_GE(title_lines, 1);
}

// Negative numbers, on the axes and in the legend, start with U+2212.
TEST_P(BondCurve, NegativeNumbersHaveMinusSigns) {
  int negative = 0;
  for (const Text& t : items_of<Text>(page)) {
    for (std::size_t at = t.text.find('-'); at != std::string::npos; at = t.text.find('-', at + 1))
      EXPECT_FALSE(at + 1 < t.text.size() &&
                   (std::isdigit(t.text[at + 1]) || t.text[at + 1] == '.'))
          << "a hyphen for a minus in '" << t.text << "'";
    if (t.text.find(minus) != std::string::npos)
      ++negative;
  }
  EXPECT_GE(negative, 3) << "every energy label is negative";
}

const std::vector<double> default_grid = grid(0.4, 3.0, 14);

INSTANTIATE_TEST_SUITE_P(
    Runs, BondCurve,
    testing::Values(CurveCase{"default_grid", default_grid},
                    CurveCase{"from_0p5_to_2_points_7", grid(0.5, 2.0, 7)},
                    CurveCase{"from_1_to_1p5_points_3", grid(1.0, 1.5, 3)},
                    CurveCase{"from_0p3_to_5_points_10", grid(0.3, 5.0, 10)},
                    CurveCase{"from_0p6_to_0p9_points_4", grid(0.6, 0.9, 4)},
                    CurveCase{"one_distance", {0.74}},
                    // Interrupted: the threads finished these first.
                    CurveCase{"interrupted_0p4_0p8", {0.4, 0.8}},
                    CurveCase{"interrupted_0p4_0p6_1p0", {0.4, 0.6, 1.0}},
                    // The curve falls to its minimum at the lower right.
                    CurveCase{"falling_to_the_lower_right", grid(0.35, 0.75, 5)}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// Data in every corner leaves no corner for the legend: it goes right of
// both panels, which narrow alike.
TEST(CurveLegend, BesideThePanelsWhenNoCornerIsClear) {
  std::vector<CurvePoint> rows = bond_rows(grid(0.4, 3.0, 14));
  rows.push_back(row(0.4, CurveMethod::vmc, -32.0, 0.01));
  rows.push_back(row(3.0, CurveMethod::vmc, -32.0, 0.01));
  rows.push_back(row(3.0, CurveMethod::dmc, -24.0, 0.01));
  const Page page = curve_page(rows, {settings});
  const Panels panels = panels_of(page);
  const std::vector<Box> boxes = items_of<Box>(page);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GT(boxes[0].rect.left, panels.energy.right);
  EXPECT_LE(boxes[0].rect.right, page_width);
  EXPECT_EQ(panels.energy.right, panels.residual.right);
  for (const Disc& d : items_of<Disc>(page))
    EXPECT_FALSE(overlap(visible_box(d), boxes[0].rect) && d.centre.x < panels.energy.right);
}

// A run of one method had a legend entry for the other, with nothing
// drawn for it.
TEST(CurveLegend, NamesOnlyTheMethodsThatShow) {
  for (CurveMethod shown : {CurveMethod::vmc, CurveMethod::dmc}) {
    std::vector<CurvePoint> rows;
    for (const CurvePoint& r : bond_rows(grid(0.4, 3.0, 14)))
      if (r.method == shown)
        rows.push_back(r);
    std::vector<std::string> texts;
    for (const Text& t : items_of<Text>(curve_page(rows, {settings})))
      texts.push_back(t.text);
    const bool vmc = shown == CurveMethod::vmc;
    EXPECT_EQ(std::ranges::count(texts, "VMC, trial function"), vmc ? 1 : 0);
    EXPECT_EQ(std::ranges::count(texts, "DMC"), vmc ? 0 : 1);
  }
}

struct ResidualCase {
  std::string name;
  std::vector<double> deviations; //!< DMC less exact [meV]
  double error;                   //!< [meV]
};

std::ostream& operator<<(std::ostream& os, const ResidualCase& c) {
  return os << c.name;
}

class ResidualPanel : public testing::TestWithParam<ResidualCase> {};

// The labels crowded (-250 to 50 in steps of 50, -0.6 to 0.6 in 0.2) and
// the title was taller than the panel.
TEST_P(ResidualPanel, LabelsKeepApartAndTheTitleFits) {
  const ResidualCase& c = GetParam();
  std::vector<CurvePoint> rows;
  for (std::size_t i = 0; i < c.deviations.size(); ++i) {
    const double r = 0.5 + 0.25 * double(i);
    rows.push_back(row(r, CurveMethod::dmc, exact_eV(r) + c.deviations[i] / 1000, c.error / 1000));
  }
  const Page page = curve_page(rows, {settings});
  const Rect frame = panels_of(page).residual;
  const std::vector<Text> labels = side_labels(page, frame);
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 1; i < labels.size(); ++i)
    EXPECT_GE(labels[i].anchor.y - labels[i - 1].anchor.y, 1.5 * labels[i].height)
        << labels[i - 1].text << " and " << labels[i].text;
  for (const Text& t : items_of<Text>(page))
    if (t.angle == 90 && t.anchor.y > frame.top && t.anchor.y < frame.bottom) {
      EXPECT_LE(text_width(t.text, t.height), frame.bottom - frame.top) << t.text;
    }
  // Every bar whole inside the panel.
  for (const Polyline& p : items_of<Polyline>(page))
    if (p.points.size() == 2 && p.points[0].y > frame.top && p.points[0].x == p.points[1].x) {
      for (Point end : p.points)
        EXPECT_TRUE(inside(end, p.clip)) << "bar end at " << end.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spreads, ResidualPanel,
    testing::Values(ResidualCase{"tenths_of_meV", {0.3, -0.4, 0.1, 0.5, -0.2}, 0.1},
                    ResidualCase{"m250_to_50", {-240, 40, -120, -200, 10}, 10},
                    ResidualCase{"default_spread", {30, -25, 40, -27, 12, 0, 5}, 25},
                    ResidualCase{"all_below", {-80, -95, -60}, 9},
                    ResidualCase{"one_far_off", {2, -3, 4000, 1}, 8}),
    [](const testing::TestParamInfo<ResidualCase>& info) { return info.param.name; });

// The centres of the discs drawn at a page point, in drawing order.
std::vector<Disc> discs_at(const Page& page, Point at) {
  std::vector<Disc> found;
  for (const Disc& d : items_of<Disc>(page))
    if (std::abs(d.centre.x - at.x) < 1e-9 && std::abs(d.centre.y - at.y) < 1e-9)
      found.push_back(d);
  return found;
}

// A ring: a circle with a white one inside it, drawn after it.
bool hollow(const std::vector<Disc>& discs) {
  return discs.size() == 2 && discs[1].colour == white && discs[1].diameter < discs[0].diameter &&
         !(discs[0].colour == white);
}

// Rows marked ! were drawn like the others: they are rings now, in both
// panels, in their method's colour, and the legend says what a ring means.
TEST(CurveTrust, UntrustedRowsAreHollowAndTheLegendSaysSo) {
  std::vector<CurvePoint> rows = bond_rows(grid(0.5, 2.0, 7));
  rows[3].mark = TrustMark::untrusted; // DMC at 0.75
  rows[6].mark = TrustMark::untrusted; // VMC at 1.25
  const Page page = curve_page(rows, {settings});
  const Panels panels = panels_of(page);
  const std::vector<Label> labels = distance_labels(page, panels.residual);
  ASSERT_GE(labels.size(), 2u);
  const double per_unit = (labels[1].at.x - labels[0].at.x) / (labels[1].value - labels[0].value);
  auto at_distance = [&](const Disc& d, double r) {
    return std::abs(d.centre.x - (labels[0].at.x + (r - labels[0].value) * per_unit)) < 1e-6;
  };
  const std::vector<Box> boxes = items_of<Box>(page);
  ASSERT_EQ(boxes.size(), 1u);
  int dmc_rings = 0, vmc_rings = 0, legend_rings = 0, other_rings = 0;
  std::vector<Disc> residual_filled, residual_rings;
  for (const Disc& d : items_of<Disc>(page)) {
    if (d.colour == white)
      continue;
    const bool ring = hollow(discs_at(page, d.centre));
    const bool below = inside(d.centre, panels.residual);
    if (below)
      (ring ? residual_rings : residual_filled).push_back(d);
    if (!ring)
      continue;
    if (inside(d.centre, boxes[0].rect))
      ++legend_rings;
    else if (at_distance(d, 0.75))
      ++dmc_rings;
    else if (at_distance(d, 1.25) && !below)
      ++vmc_rings;
    else
      ++other_rings;
  }
  EXPECT_EQ(dmc_rings, 2) << "above and below";
  EXPECT_EQ(vmc_rings, 1);
  EXPECT_EQ(legend_rings, 1);
  EXPECT_EQ(other_rings, 0);
  ASSERT_EQ(residual_rings.size(), 1u);
  ASSERT_EQ(residual_filled.size(), 6u);
  EXPECT_EQ(residual_rings[0].colour, residual_filled[0].colour) << "DMC's colour";
  const std::vector<Text> texts = items_of<Text>(page);
  const auto entry = std::ranges::find(texts, "not trusted (! in the table)", &Text::text);
  ASSERT_NE(entry, texts.end()) << "no legend entry for the rings";
  EXPECT_TRUE(inside(entry->anchor, boxes[0].rect));
}

TEST(CurveTrust, NoRingsAndNoEntryWhenEveryRowIsTrusted) {
  const Page page = curve_page(bond_rows(grid(0.5, 2.0, 7)), {settings});
  for (const Disc& d : items_of<Disc>(page))
    EXPECT_FALSE(d.colour == white) << "a ring at " << d.centre.x << ", " << d.centre.y;
  for (const Text& t : items_of<Text>(page))
    EXPECT_EQ(t.text.find("trusted"), std::string::npos) << t.text;
}

struct NoteCase {
  std::string name;
  double vmc_error;       //!< [eV], at the shortest distance; 1 meV more each step
  std::vector<double> at; //!< distances [Angstrom]
  std::string expected;   //!< the small print's second line; none when empty
};

std::ostream& operator<<(std::ostream& os, const NoteCase& c) {
  return os << c.name;
}

class HiddenBars : public testing::TestWithParam<NoteCase> {};

// VMC's bars of a few meV vanish behind circles that stand for some
// 100 meV: the small print says so, with the errors it hides.
TEST_P(HiddenBars, SmallPrintNamesTheErrorsTheCirclesHide) {
  const NoteCase& c = GetParam();
  std::vector<CurvePoint> rows;
  for (std::size_t i = 0; i < c.at.size(); ++i) {
    const double r = c.at[i], exact = exact_eV(r);
    rows.push_back(row(r, CurveMethod::vmc, exact + 1.5, c.vmc_error + 0.001 * double(i)));
    rows.push_back(row(r, CurveMethod::dmc, exact, 0.02));
  }
  const Page page = curve_page(rows, {settings});
  std::vector<std::string> small;
  for (const Text& t : items_of<Text>(page))
    if (t.height < 30)
      small.push_back(t.text);
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small[0], settings);
  if (c.expected.empty())
    EXPECT_EQ(small.size(), 1u) << small.back();
  else
    EXPECT_EQ(small, (std::vector<std::string>{settings, c.expected}));
}

INSTANTIATE_TEST_SUITE_P(
    VmcErrors, HiddenBars,
    testing::Values(NoteCase{"a_few_meV", 0.003, grid(0.4, 3.0, 6),
                             "Error bars smaller than their circles: VMC 3.0 to 8.0 meV"},
                    NoteCase{"one_distance",
                             0.004,
                             {0.74},
                             "Error bars smaller than their circles: VMC 4.0 meV"},
                    NoteCase{"tenths_of_an_eV", 0.3, grid(0.4, 3.0, 6), ""}),
    [](const testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

// The small print's hyphens: signs become minus signs, words keep theirs.
TEST(CurveSmallPrint, MinusSignsForNumbersOnly) {
  const Page page =
      curve_page(bond_rows({0.74, 1.0}), {"h2qmc-scan, dtau 1e-05/eV, shift -0.5 eV"});
  const std::vector<Text> texts = items_of<Text>(page);
  EXPECT_NE(
      std::ranges::find(texts, "h2qmc-scan, dtau 1e\u221205/eV, shift \u22120.5 eV", &Text::text),
      texts.end());
}

} // namespace
