#include "display/render.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr const char* font_family = "DejaVu Sans";
// Measured at this size and scaled, so hinting cannot skew the result.
constexpr double measure_size = 100;

void set_colour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void draw(cairo_t* cr, const Line& line) {
  set_colour(cr, line.colour);
  cairo_set_line_width(cr, line.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr, line.from.x, line.from.y);
  cairo_line_to(cr, line.to.x, line.to.y);
  cairo_stroke(cr);
}

// Where on one axis a box of this extent starts, for an anchor at 'at'.
double box_start(double at, double extent, Align align) {
  switch (align) {
  case Align::start:
    return at;
  case Align::centre:
    return at - extent / 2;
  case Align::end:
    return at - extent;
  }
  return at;
}

void draw(cairo_t* cr, const Text& text) {
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Text height is the height of a digit, not the em size.
  cairo_set_font_size(cr, measure_size);
  cairo_text_extents_t digit;
  cairo_text_extents(cr, "0", &digit);
  const double size = measure_size * text.height / digit.height;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t box;
  cairo_text_extents(cr, text.text.c_str(), &box);
  const double left = box_start(text.anchor.x, box.width, text.halign);
  const double top = box_start(text.anchor.y, text.height, text.valign);
  set_colour(cr, text.colour);
  cairo_move_to(cr, left - box.x_bearing, top + text.height);
  cairo_show_text(cr, text.text.c_str());
  cairo_new_path(cr);
}

void draw(cairo_t* cr, const Disc& disc) {
  cairo_save(cr);
  const Rect& c = disc.clip;
  cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
  cairo_clip(cr);
  set_colour(cr, disc.colour);
  cairo_arc(cr, disc.centre.x, disc.centre.y, disc.diameter / 2, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

} // namespace

void render(const Page& page, cairo_t* cr, int width, int height) {
  cairo_save(cr);
  set_colour(cr, page.background);
  cairo_paint(cr);
  const double scale = std::min(width / page_width, height / page_height);
  cairo_translate(cr, (width - scale * page_width) / 2, (height - scale * page_height) / 2);
  cairo_scale(cr, scale, scale);
  // Unit coordinates name cell centres: at scale 1 a unit is a pixel.
  cairo_translate(cr, 0.5, 0.5);
  for (const Item& item : page.items)
    std::visit([cr](const auto& primitive) { draw(cr, primitive); }, item);
  cairo_restore(cr);
}
