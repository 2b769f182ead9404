#include "display/png.h"

#include "display/render.h"

bool write_png(const Page& page, const std::string& path, int width) {
  const int height = height_for_width(width);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  render(page, cr, width, height);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}
