// A page as a file: PNG, SVG or PDF, chosen by the file's extension. The
// file is written whole or not at all (io/whole_file.h): into a new file
// beside it, flushed to the disk and renamed over it once complete.
#pragma once

#include <optional>
#include <string>

#include "display/page.h"

// SVG and PDF pages are A4 landscape, a plot unit a tenth of a millimetre.
inline constexpr double document_width = page_width * 72 / 254;   //!< [pt]
inline constexpr double document_height = page_height * 72 / 254; //!< [pt]

// PNG is png_width pixels wide, its height to match; the extension counts
// in either case. Returns what went wrong, or nothing once written.
std::optional<std::string> write_page(const Page& page, const std::string& path,
                                      int png_width = static_cast<int>(page_width));

// Whether path's extension names a kind of page file (.png, .svg, .pdf, in
// either case).
bool page_kind_known(const std::string& path);

// The bytes write_page would write to path, into bytes; what went wrong
// instead, for a caller that writes them itself.
std::optional<std::string> page_bytes(const Page& page, const std::string& path, std::string& bytes,
                                      int png_width = static_cast<int>(page_width));
