// What the kit needs from its output device: a window shown empty while the
// picture is built, then shown complete until the user is done with it.
// The X window is the real device; tests stand in their own.
#pragma once

#include <string>

#include "display/page.h"

class Device {
public:
  virtual ~Device() = default;
  // Shows the empty window; reads no events yet.
  virtual void open(const std::string& title) = 0;
  // Shows page under a new title; returns when the user dismisses it.
  virtual void wait(const Page& page, const std::string& title) = 0;
};
