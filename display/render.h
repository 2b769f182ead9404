// Draws a page onto any cairo surface: the same code paints the X window
// and the PNG images of the tests and the README.
#pragma once

#include <cairo.h>

#include "display/page.h"

// The whole page scaled uniformly into a width x height device area and
// centred there; the rest of the area gets the page background.
void render(const Page& page, cairo_t* cr, int width, int height);
