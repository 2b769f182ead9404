#include "scan/distance_label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace {

constexpr int least_decimals = 2;
// Seven significant digits of a distance of at most 10 Angstrom, or of one
// tenth of that: the digits the CSV file keeps.
constexpr int most_decimals = 7;

std::string seven_digits(double distance) {
  return fmt::format("{:.7g}", distance);
}

} // namespace

int distance_decimals(std::span<const double> distances) {
  std::set<std::string> kept;
  for (double d : distances)
    kept.insert(seven_digits(d));
  for (int decimals = least_decimals; decimals < most_decimals; ++decimals) {
    std::set<std::string> labels;
    for (const std::string& d : kept)
      labels.insert(distance_label(std::stod(d), decimals));
    if (labels.size() == kept.size())
      return decimals;
  }
  return most_decimals;
}

std::string distance_label(double distance, int decimals) {
  return fmt::format("{:.{}f}", distance, std::clamp(decimals, 0, 17));
}
