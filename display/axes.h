// The axis system graf draws: a closed frame at a fixed place on the page,
// ticks on all four sides, labels on the bottom and left sides only, and
// the linear map from data to page that the symbols use.
#pragma once

#include <vector>

#include "display/page.h"

// The frame's axis lines run through these unit coordinates: 1980 x 1400
// units with the lower-left corner at (494, 1799).
inline constexpr Rect frame{494, 400, 2473, 1799};
inline constexpr double axis_line_width = 3; //!< [plot units]

// One axis: its data range and the labels first, first + step, ... up to upper.
struct Scale {
  double lower = 0, upper = 1, first = 0, step = 1;
};

struct Axes {
  Scale h; //!< horizontal, left to right
  Scale v; //!< vertical, bottom to top

  Point to_page(double h, double v) const;
  // Inside the axis lines: where symbols may show.
  Rect inside() const;
};

// The label values of a scale in increasing order (none for a step <= 0).
std::vector<double> label_values(const Scale& s);

void draw_axes(Page& page, const Axes& axes, double text_height, Rgb colour);
