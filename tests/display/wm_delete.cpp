// wm-delete WINDOW: asks WINDOW to close as a window manager would, with a
// WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "close_request.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wm-delete WINDOW\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wm-delete: cannot open display\n");
    return 1;
  }
  const Status sent = ask_to_close(display, std::strtoul(argv[1], nullptr, 0));
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
