#include "display/xwindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/placement.h"
#include "display/render.h"

namespace {

constexpr const char* program = "h2qmc";
constexpr long events =
    ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask;

[[noreturn]] void no_display() {
  const char* name = XDisplayName(nullptr);
  if (*name == '\0')
    std::fprintf(stderr, "%s: cannot open display: no DISPLAY set\n", program);
  else
    std::fprintf(stderr, "%s: cannot open display \"%s\"\n", program, name);
  std::exit(1);
}

[[noreturn]] void no_window(const std::string& display_name) {
  std::fprintf(stderr, "%s: cannot open a window on display \"%s\"\n", program,
               display_name.c_str());
  std::exit(1);
}

// The run is over and its result on screen when this can happen: a display
// that goes away (server stopped, session ended) is the user leaving, not a
// failure, so the program ends as after a click. Xlib's default handler
// would print a message and exit with 1.
int on_lost_display(Display*) {
  std::fflush(nullptr);
  _exit(0);
}

bool create_failed = false;

int on_create_error(Display*, XErrorEvent*) {
  create_failed = true;
  return 0;
}

// Xutf8SetWMProperties writes WM_NAME in the old encodings (Latin-1 here);
// window managers read the UTF-8 of _NET_WM_NAME, which it leaves unset.
void set_title(Display* display, Window window, const std::string& title) {
  Xutf8SetWMProperties(display, window, title.c_str(), title.c_str(), nullptr, 0, nullptr, nullptr,
                       nullptr);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
}

class XWindow final : public Device {
public:
  ~XWindow() override;
  void open(const std::string& title) override;
  void wait(const Page& page, const std::string& title) override;

private:
  void create(const Placement& at, const std::string& title);
  void paint_buffer();
  void show();
  void resize(int width, int height);
  bool right_release_inside(const XButtonEvent& b) const;
  bool asks_to_close(const XClientMessageEvent& m) const;
  [[noreturn]] void quit();

  Display* display_ = nullptr;
  Window window_ = 0;
  Pixmap buffer_ = 0; //!< the finished picture at the window's size
  Atom protocols_ = 0;
  Atom delete_window_ = 0;
  const Page* page_ = nullptr;
  int width_ = 0, height_ = 0;
};

XWindow::~XWindow() {
  if (display_ == nullptr)
    return;
  if (buffer_ != 0)
    XFreePixmap(display_, buffer_);
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

void XWindow::open(const std::string& title) {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr)
    no_display();
  XSetIOErrorHandler(on_lost_display);
  const int screen = DefaultScreen(display_);
  create(place_window(DisplayWidth(display_, screen), DisplayHeight(display_, screen)), title);
  // cairo asks the server about its extensions the first time it draws on
  // a display: a dozen round trips. Asked before the map they are answered
  // at once; after it, they wait behind the server filling the new window.
  cairo_surface_destroy(
      cairo_xlib_surface_create(display_, window_, DefaultVisual(display_, screen), 1, 1));
  XMapWindow(display_, window_);
  XFlush(display_);
}

void XWindow::create(const Placement& at, const std::string& title) {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen);
  attributes.event_mask = events;
  XErrorHandler previous = XSetErrorHandler(on_create_error);
  window_ = XCreateWindow(display_, RootWindow(display_, screen), at.x, at.y, at.width, at.height,
                          0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                          &attributes);
  XSync(display_, False);
  XSetErrorHandler(previous);
  if (create_failed) {
    // Closed here: std::exit destroys the kit, and this window with it.
    const std::string name = DisplayString(display_);
    XCloseDisplay(display_);
    display_ = nullptr;
    no_window(name);
  }
  width_ = at.width;
  height_ = at.height;

  // Bottom edge stays on the screen's bottom edge when a manager adds a frame.
  XSizeHints size{};
  size.flags = USPosition | USSize | PAspect | PWinGravity;
  size.x = at.x;
  size.y = at.y;
  size.width = at.width;
  size.height = at.height;
  size.min_aspect = size.max_aspect = {static_cast<int>(page_width), static_cast<int>(page_height)};
  size.win_gravity = SouthGravity;
  XClassHint name{const_cast<char*>(program), const_cast<char*>(program)};
  Xutf8SetWMProperties(display_, window_, nullptr, nullptr, nullptr, 0, &size, nullptr, &name);
  set_title(display_, window_, title);
  protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display_, window_, &delete_window_, 1);
}

void XWindow::paint_buffer() {
  if (buffer_ != 0)
    XFreePixmap(display_, buffer_);
  const int screen = DefaultScreen(display_);
  buffer_ = XCreatePixmap(display_, window_, width_, height_, DefaultDepth(display_, screen));
  cairo_surface_t* surface = cairo_xlib_surface_create(
      display_, buffer_, DefaultVisual(display_, screen), width_, height_);
  cairo_t* cr = cairo_create(surface);
  render(*page_, cr, width_, height_);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void XWindow::show() {
  XCopyArea(display_, buffer_, window_, DefaultGC(display_, DefaultScreen(display_)), 0, 0, width_,
            height_, 0, 0);
}

void XWindow::resize(int width, int height) {
  if (width == width_ && height == height_)
    return;
  width_ = width;
  height_ = height;
  paint_buffer();
  show();
}

bool XWindow::right_release_inside(const XButtonEvent& b) const {
  return b.button == Button3 && b.x >= 0 && b.y >= 0 && b.x < width_ && b.y < height_;
}

bool XWindow::asks_to_close(const XClientMessageEvent& m) const {
  return m.message_type == protocols_ && m.format == 32 &&
         static_cast<Atom>(m.data.l[0]) == delete_window_;
}

[[noreturn]] void XWindow::quit() {
  XCloseDisplay(display_);
  display_ = nullptr; // std::exit destroys the kit, and this window with it
  std::exit(0);
}

void XWindow::wait(const Page& page, const std::string& title) {
  page_ = &page;
  paint_buffer();
  show();
  // The title changes only once the picture is on the screen.
  XSync(display_, False);
  set_title(display_, window_, title);
  XFlush(display_);
  for (;;) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0)
        show();
      break;
    case ConfigureNotify:
      // A manager sends one for each step of a drag; drawing them all
      // would lag behind the pointer, so only the latest size is drawn.
      while (XCheckTypedWindowEvent(display_, window_, ConfigureNotify, &event)) {
      }
      resize(event.xconfigure.width, event.xconfigure.height);
      break;
    case ButtonRelease:
      if (right_release_inside(event.xbutton))
        return;
      break;
    case ClientMessage:
      if (asks_to_close(event.xclient))
        quit();
      break;
    default: // keys and the other buttons do nothing
      break;
    }
  }
}

} // namespace

std::unique_ptr<Device> x_window() {
  return std::make_unique<XWindow>();
}
