// Asks a window to close as a window manager would: a WM_PROTOCOLS
// ClientMessage carrying WM_DELETE_WINDOW.
#pragma once

#include <X11/Xlib.h>

inline Status ask_to_close(Display* d, Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // No event mask: the event goes to the client that created the window.
  return XSendEvent(d, w, False, NoEventMask, &event);
}
