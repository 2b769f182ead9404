#include "display/placement.h"

#include "display/page.h"

Placement place_window(int screen_width, int screen_height) {
  Placement p;
  p.width = screen_width;
  p.height = height_for_width(screen_width);
  if (p.height > screen_height) {
    p.height = screen_height;
    p.width = width_for_height(screen_height);
  }
  p.x = (screen_width - p.width) / 2;
  p.y = screen_height - p.height;
  return p;
}
