// window-shot WINDOW OUT.png: the window's pixels, read back from the X
// server, as a PNG (for the tests and the README screenshot).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// One 8-bit channel of pixel under mask (a TrueColor visual).
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const unsigned long bits = mask >> shift;
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / bits);
}

cairo_surface_t* to_surface(XImage* image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image->height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      row[x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
               channel(p, image->blue_mask);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window-shot WINDOW OUT.png\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window-shot: cannot open display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.c_class != InputOutput) {
    std::fprintf(stderr, "window-shot: no such window %s\n", argv[1]);
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  cairo_surface_t* surface = to_surface(image);
  const bool written = cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  XDestroyImage(image);
  XCloseDisplay(display);
  return written ? 0 : 1;
}
