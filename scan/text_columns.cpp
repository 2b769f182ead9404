/*
 * Measures all the rows before it writes one: the first pass finds each column's widest cell, the
 * second pads each cell on the left to it.
 */
#include "scan/text_columns.h"

#include <algorithm>

#include "scan/line_wrap.h"

std::string padded(const std::string& text, std::size_t width) {
  const std::size_t shown = columns(text);
  // The comparison keeps the unsigned difference from wrapping.
  return std::string(width > shown ? width - shown : 0, ' ') + text;
}

std::string aligned_columns(const std::vector<std::vector<std::string>>& rows, std::size_t gap) {
  std::vector<std::size_t> width;
  for (const auto& row : rows) {
    width.resize(std::max(width.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c)
      width[c] = std::max(width[c], columns(row[c]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c)
      line += padded(row[c], width[c] + (c == 0 ? 1 : gap));
    // With only blanks, npos + 1 wraps to 0 and the line becomes empty.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}
