// The picture as a list of primitives in plot units, in drawing order:
// later items cover earlier ones. The page is landscape, origin top-left,
// y downwards; a unit coordinate names the centre of a unit cell.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "display/colour.h"

inline constexpr double page_width = 2970.0;  //!< [plot units]
inline constexpr double page_height = 2100.0; //!< [plot units]

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Straight line; its ends are squared off by half the width, so four of
// them close a frame without notches at the corners.
struct Line {
  Point from, to;
  double width = 1; //!< [plot units]
  Rgb colour;
};

enum class Align { start, centre, end };

// One line of text; the anchor sits where halign/valign say on the box
// of the digits (height is their height).
struct Text {
  Point anchor;
  std::string text;
  double height = 1; //!< [plot units]
  Align halign = Align::start;
  Align valign = Align::start;
  Rgb colour;
};

// Filled circle, drawn only inside clip.
struct Disc {
  Point centre;
  double diameter = 1; //!< [plot units]
  Rgb colour;
  Rect clip;
};

using Item = std::variant<Line, Text, Disc>;

struct Page {
  Rgb background = black;
  std::vector<Item> items;
};

// Device sizes [pixels] with the page's proportions, rounded to nearest.
int height_for_width(int width);
int width_for_height(int height);

// The part of disc's bounding square that survives its clip; empty
// (right <= left or bottom <= top) when nothing of it shows.
Rect visible_box(const Disc& disc);
