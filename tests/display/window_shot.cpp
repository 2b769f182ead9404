// window-shot WINDOW OUT.png: the window's pixels, read back from the X
// server, as a PNG (the README screenshot).
// window-shot WINDOW --at X Y: prints the pixel at (X, Y) as R,G,B (tests).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

struct Rgb {
  std::uint32_t r, g, b;
};

// One 8-bit channel of pixel under mask (a TrueColor visual).
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const unsigned long bits = mask >> shift;
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / bits);
}

Rgb colour_at(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  return {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
          channel(pixel, image->blue_mask)};
}

bool write_png(XImage* image, const char* path) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image->height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image->width; ++x) {
      const Rgb c = colour_at(image, x, y);
      row[x] = c.r << 16 | c.g << 8 | c.b;
    }
  }
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

bool print_pixel(XImage* image, const char* x, const char* y) {
  const int px = std::atoi(x), py = std::atoi(y);
  if (px < 0 || py < 0 || px >= image->width || py >= image->height)
    return false;
  const Rgb c = colour_at(image, px, py);
  std::printf("%u,%u,%u\n", c.r, c.g, c.b);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  const bool probe = argc == 5 && std::string_view(argv[2]) == "--at";
  if (argc != 3 && !probe) {
    std::fprintf(stderr, "usage: window-shot WINDOW OUT.png | window-shot WINDOW --at X Y\n");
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
  const bool done = probe ? print_pixel(image, argv[3], argv[4]) : write_png(image, argv[2]);
  XDestroyImage(image);
  XCloseDisplay(display);
  return done ? 0 : 1;
}
