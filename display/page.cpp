#include "display/page.h"

#include <algorithm>
#include <cmath>

Rect visible_box(const Disc& disc) {
  const double r = disc.diameter / 2;
  return {std::max(disc.centre.x - r, disc.clip.left), std::max(disc.centre.y - r, disc.clip.top),
          std::min(disc.centre.x + r, disc.clip.right),
          std::min(disc.centre.y + r, disc.clip.bottom)};
}

int height_for_width(int width) {
  return static_cast<int>(std::lround(width * page_height / page_width));
}

int width_for_height(int height) {
  return static_cast<int>(std::lround(height * page_width / page_height));
}
