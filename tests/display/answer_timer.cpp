// answer-timer APP ANSWER [PX PY]: runs APP, waits for its prompt, writes
// ANSWER on its stdin and prints, in ms from that write, when its window
// was created, mapped, first showed blue at page point PX PY (default: the
// right proton at 0.74 Angstrom) and got the waiting title; first the ms
// from starting APP to its prompt. Then asks the window to close and fails
// unless APP ends with status 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "close_request.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double page_width = 2970, page_height = 2100;
constexpr auto give_up = std::chrono::seconds(20);

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "answer-timer: %s\n", what);
  std::exit(1);
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Starts app with pipes on stdin and stdout; stderr is shared.
pid_t spawn(const char* app, int& to_app, int& from_app) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0)
    die("no pipe");
  const pid_t pid = fork();
  if (pid < 0)
    die("no fork");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(app, app, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  to_app = in[1];
  from_app = out[0];
  return pid;
}

void await_prompt(int from_app) {
  char c;
  while (read(from_app, &c, 1) == 1)
    if (c == '\n')
      return;
  die("no prompt from the program");
}

// Blue (0,0,255) at window pixel x, y? A 1x1 GetImage is one round trip.
bool blue_at(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  const unsigned long p = XGetPixel(image, 0, 0);
  const bool blue = (p & image->red_mask) == 0 && (p & image->green_mask) == 0 &&
                    (p & image->blue_mask) == image->blue_mask;
  XDestroyImage(image);
  return blue;
}

bool waiting_title(Display* d, Window w, Atom name) {
  Atom type;
  int format;
  unsigned long n, left;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, name, 0, 1024, False, AnyPropertyType, &type, &format, &n, &left,
                         &data) != Success ||
      data == nullptr)
    return false;
  const std::string_view title(reinterpret_cast<char*>(data), n);
  const bool waiting = title.ends_with("continue");
  XFree(data);
  return waiting;
}

int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5)
    die("usage: answer-timer APP ANSWER [PX PY]");
  const double px = argc == 5 ? std::atof(argv[3]) : 1605.54;
  const double py = argc == 5 ? std::atof(argv[4]) : 1099.5;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    die("cannot open display");
  XSetErrorHandler(ignore_errors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  XSync(d, False);

  int to_app, from_app;
  const auto start = Clock::now();
  const pid_t pid = spawn(argv[1], to_app, from_app);
  await_prompt(from_app);
  const double prompted = ms_since(start);
  const std::string answer = std::string(argv[2]) + "\n";
  const auto t0 = Clock::now();
  if (write(to_app, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
    die("cannot write the answer");
  close(to_app);

  Window window = 0;
  int x = 0, y = 0;
  double created = -1, mapped = -1, picture = -1, titled = -1;
  while (picture < 0 || titled < 0) {
    if (Clock::now() - t0 > give_up) {
      kill(pid, SIGKILL);
      die("no picture in time");
    }
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      // cairo may own a 1x1 window of its own: the plot window is larger.
      if (e.type == CreateNotify && window == 0 && e.xcreatewindow.width > 1) {
        window = e.xcreatewindow.window;
        created = ms_since(t0);
        XSelectInput(d, window, PropertyChangeMask);
        const double s =
            std::min(e.xcreatewindow.width / page_width, e.xcreatewindow.height / page_height);
        x = static_cast<int>((e.xcreatewindow.width - s * page_width) / 2 + (px + 0.5) * s);
        y = static_cast<int>((e.xcreatewindow.height - s * page_height) / 2 + (py + 0.5) * s);
      } else if (e.type == MapNotify && e.xmap.window == window && mapped < 0) {
        mapped = ms_since(t0);
      } else if (e.type == PropertyNotify && e.xproperty.window == window &&
                 e.xproperty.atom == net_wm_name && titled < 0 &&
                 waiting_title(d, window, net_wm_name)) {
        titled = ms_since(t0);
      }
    }
    if (mapped >= 0 && picture < 0 && blue_at(d, window, x, y))
      picture = ms_since(t0);
    if (mapped < 0 || picture >= 0) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 5);
    } else {
      usleep(100);
    }
  }
  std::printf("prompt %.2f created %.2f mapped %.2f picture %.2f titled %.2f\n", prompted, created,
              mapped, picture, titled);
  std::fflush(stdout);

  ask_to_close(d, window);
  XSync(d, False);
  int status = 0;
  waitpid(pid, &status, 0);
  XCloseDisplay(d);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    die("the program did not end with status 0");
  return 0;
}
