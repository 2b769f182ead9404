#include "scan/curve_says.h"

#include <cmath>
#include <cstdio>

#include "curve/bootstrap.h"

namespace {

std::string format(const char* pattern, double value) {
  if (!std::isfinite(value))
    return "";
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string padded(const std::string& text, std::size_t width) {
  std::size_t shown = 0; // characters, not UTF-8 bytes
  for (unsigned char c : text)
    shown += (c & 0xC0) != 0x80;
  return std::string(width > shown ? width - shown : 0, ' ') + text;
}

std::string label(const Quantity& q) {
  if (q.unit.empty())
    return q.name;
  return q.name + (q.unit == "cm^-1" ? "/cm\u207b\u00b9" : "/" + q.unit);
}

constexpr std::size_t name_width = 18, value_width = 22, exact_width = 12, sigma_width = 17;

} // namespace

std::string curve_says_text(const CurveReport& report, std::size_t points) {
  std::string text = "\nWhat the curve says of " + report.molecule + " (DMC, " +
                     std::to_string(points) + " points; errors from " +
                     std::to_string(report.resamples) + " bootstrap resamples";
  if (report.failed > 0)
    text += ", " + std::to_string(report.failed) + " of them without a minimum inside";
  text += "):\n";
  text += padded("", name_width) + padded("value  ", value_width) + padded("exact", exact_width) +
          padded("(value-exact)/\u03c3", sigma_width) + "\n";
  for (const Quantity& q : report.quantities) {
    const char* pattern = q.unit == "bohr" ? "%.4f" : q.unit.empty() ? "%.0f" : "%.1f";
    const char* error_pattern = q.unit == "bohr" ? "%.4f" : "%.1f";
    std::string value = format(pattern, q.value);
    if (std::isfinite(q.error))
      value += " \u00b1 " + format(error_pattern, q.error);
    std::string sigma;
    if (std::isfinite(q.exact) && q.error > 0)
      sigma = format("%.1f", (q.value - q.exact) / q.error);
    text += padded(label(q), name_width) + padded(value + "  ", value_width) +
            padded(format(pattern, q.exact), exact_width) + padded(sigma, sigma_width) + "\n";
  }
  return text;
}
