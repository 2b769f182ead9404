// Colours in failure messages as "r,g,b" instead of raw bytes.
#pragma once

#include <ostream>

#include "display/colour.h"

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
}
