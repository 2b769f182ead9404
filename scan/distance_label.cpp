#include "scan/distance_label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace {

constexpr int least_decimals = 2;
// A label shows at least this many of a distance's significant digits
// (0.7414 as 0.7414, not 0.74); to tell distances apart, up to the seven
// a float holds and the CSV file keeps.
constexpr int shown_digits = 4;
constexpr int kept_digits = 7;
constexpr int most_decimals = 17;

std::string significant(double distance, int digits) {
  return fmt::format("{:.{}g}", distance, digits);
}

// The fewest decimals whose label keeps the distance's first digits.
int decimals_keeping(double distance, int digits) {
  const std::string kept = significant(distance, digits);
  for (int decimals = 0; decimals < most_decimals; ++decimals)
    if (significant(std::stod(distance_label(distance, decimals)), digits) == kept)
      return decimals;
  return most_decimals;
}

} // namespace

int distance_decimals(std::span<const double> distances) {
  std::set<std::string> kept;
  int fewest = least_decimals, most = least_decimals;
  for (double d : distances) {
    kept.insert(significant(d, kept_digits));
    fewest = std::max(fewest, decimals_keeping(d, shown_digits));
    most = std::max(most, decimals_keeping(d, kept_digits));
  }
  for (int decimals = fewest; decimals < most; ++decimals) {
    std::set<std::string> labels;
    for (const std::string& d : kept)
      labels.insert(distance_label(std::stod(d), decimals));
    if (labels.size() == kept.size())
      return decimals;
  }
  return std::max(fewest, most);
}

std::string distance_label(double distance, int decimals) {
  return fmt::format("{:.{}f}", distance, std::clamp(decimals, 0, 17));
}
