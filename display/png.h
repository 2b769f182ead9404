// A page as a PNG file, for tests and the README.
#pragma once

#include <string>

#include "display/page.h"

// Renders page width pixels wide (height to match); false if it could not
// be written.
bool write_png(const Page& page, const std::string& path, int width);
