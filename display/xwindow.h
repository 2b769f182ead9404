// The plot window on the X display that DISPLAY names. Without a display
// the program ends with one line on stderr and status 1. While waiting,
// the right mouse button released in the window returns; a close request
// from the window manager, or the loss of the display, ends the program
// with status 0.
#pragma once

#include <memory>

#include "display/device.h"

std::unique_ptr<Device> x_window();
