// Where the plot window goes on a screen: as wide as the screen with the
// page's proportions, standing on the bottom edge. A screen too short for
// that (any 16:9 one) gets a window as tall as the screen, centred across.
#pragma once

struct Placement {
  int x = 0, y = 0; //!< upper-left corner on the screen [pixels]
  int width = 0, height = 0;
};

Placement place_window(int screen_width, int screen_height);
