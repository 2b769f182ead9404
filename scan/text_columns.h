// Rows of cells as a table for a terminal: each column right-aligned to its
// widest cell (counted in characters, not UTF-8 bytes), the columns gap
// spaces apart, so that no two ever touch whatever they hold.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The rows, every line ended; the first column one space in.
std::string aligned_columns(const std::vector<std::vector<std::string>>& rows, std::size_t gap = 2);

// The text right-aligned in width characters.
std::string padded(const std::string& text, std::size_t width);
