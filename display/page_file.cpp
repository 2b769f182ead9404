#include "display/page_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cctype>
#include <filesystem>

#include "display/render.h"
#include "io/whole_file.h"

namespace {

enum class Kind { png, svg, pdf };

std::optional<Kind> kind_of(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png")
    return Kind::png;
  if (extension == ".svg")
    return Kind::svg;
  if (extension == ".pdf")
    return Kind::pdf;
  return std::nullopt;
}

// cairo's output, appended to bytes in memory.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t draw_png(const Page& page, int width, std::string& out) {
  const int height = height_for_width(width);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  render(page, cr, width, height);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS)
    status = cairo_surface_write_to_png_stream(surface, write_out, &out);
  cairo_surface_destroy(surface);
  return status;
}

cairo_status_t draw_document(const Page& page, Kind kind, std::string& out) {
  cairo_surface_t* surface =
      kind == Kind::svg
          ? cairo_svg_surface_create_for_stream(write_out, &out, document_width, document_height)
          : cairo_pdf_surface_create_for_stream(write_out, &out, document_width, document_height);
  cairo_t* cr = cairo_create(surface);
  render(page, cr, document_width, document_height);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // The document is written out here.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS)
    status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status;
}

std::string failure(const std::string& path, const std::string& why) {
  return "cannot write " + path + ": " + why;
}

} // namespace

bool page_kind_known(const std::string& path) {
  return kind_of(path).has_value();
}

std::optional<std::string> write_page(const Page& page, const std::string& path, int png_width) {
  std::string bytes;
  std::optional<std::string> why = page_bytes(page, path, bytes, png_width);
  if (!why)
    why = replace_file(path, bytes);
  if (why)
    return failure(path, *why);
  return std::nullopt;
}

std::optional<std::string> page_bytes(const Page& page, const std::string& path, std::string& bytes,
                                      int png_width) {
  const std::optional<Kind> kind = kind_of(path);
  if (!kind)
    return "its name must end in .png, .svg or .pdf";
  bytes.clear();
  const cairo_status_t status =
      *kind == Kind::png ? draw_png(page, png_width, bytes) : draw_document(page, *kind, bytes);
  if (status != CAIRO_STATUS_SUCCESS)
    return std::string("cairo: ") + cairo_status_to_string(status);
  return std::nullopt;
}
