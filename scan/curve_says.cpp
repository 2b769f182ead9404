#include "scan/curve_says.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "scan/line_wrap.h"
#include "scan/text_columns.h"

namespace {

std::string label(const Quantity& q) {
  if (q.unit.empty())
    return q.name;
  return q.name + (q.unit == "cm^-1" ? "/cm\u207b\u00b9" : "/" + q.unit);
}

// The decimals of a quantity's row: its unit's, or more, so that its
// error shows two significant digits.
int decimals_of(const Quantity& q) {
  const int least = q.unit == "bohr" ? 4 : q.unit.empty() ? 0 : 1;
  if (!(q.error > 0) || !std::isfinite(q.error))
    return least;
  return std::clamp(int(std::floor(-std::log10(q.error))) + 2, least, 8);
}

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value))
    return "";
  if (!(std::fabs(value) < 1e12))
    return fmt::format("{:.3g}", value);
  return fmt::format("{:.{}f}", value, decimals);
}

std::vector<std::string> row_of(const Quantity& q) {
  const int decimals = decimals_of(q);
  // A count (the levels) is a whole number; only its resamples' spread is not.
  const int whole = q.unit.empty() ? 0 : decimals;
  std::string value = "not shown";
  if (!q.meaningless) {
    value = fixed(q.value, whole);
    if (std::isfinite(q.error))
      value += " \u00b1 " + fixed(q.error, decimals);
  }
  std::string fit = fixed(q.fit_error, whole);
  if (!fit.empty() && q.fit_error >= 0)
    fit = "+" + fit;
  std::string sigma;
  if (!q.meaningless && std::isfinite(q.exact) && q.combined_error() > 0)
    sigma = fmt::format("{:.1f}", (q.value - q.exact) / q.combined_error());
  const char mark = constant_mark_symbol(q.mark);
  return {label(q), value,
          fit,      fixed(q.exact, whole),
          sigma,    mark == ' ' ? std::string() : std::string(1, mark)};
}

} // namespace

std::string curve_says_text(const CurveReport& report, std::size_t points, std::size_t untrusted) {
  std::string title =
      "What the curve says of " + report.molecule + " (DMC, " + std::to_string(points) + " points";
  if (untrusted > 0)
    title += ", " + std::to_string(untrusted) + " of them marked ! in the table";
  title += "; errors from " + std::to_string(report.resamples) + " bootstrap resamples";
  if (report.failed > 0)
    title += ", " + std::to_string(report.failed) + " of them without a minimum inside";
  title += "; fit: the fit's own error on these distances):";
  // Appended piece by piece: "\n" + std::string(...) trips GCC 12's -Wrestrict.
  std::string text(1, '\n');
  text.append(wrapped(words(title), 2));
  std::vector<std::vector<std::string>> rows{
      {"", "value \u00b1 bootstrap", "fit", "exact", "(value-exact)/\u03c3", ""}};
  // The marks' reasons, each once with the constants it is of, in order.
  std::vector<std::pair<std::string, std::string>> reasons; //!< (why, "R_e, D_e *")
  for (const Quantity& q : report.quantities) {
    rows.push_back(row_of(q));
    if (q.mark == ConstantMark::none)
      continue;
    const std::string why = std::string(1, constant_mark_symbol(q.mark)) + q.why;
    auto same =
        std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == why; });
    if (same == reasons.end())
      reasons.emplace_back(why, q.name);
    else
      same->second += ", " + q.name;
  }
  std::string notes;
  for (const auto& [why, names] : reasons) {
    std::vector<std::string> pieces{"  "};
    for (const std::string& word : words(names + " " + why.substr(0, 1) + ": " + why.substr(1)))
      pieces.push_back(word);
    notes += wrapped(pieces, 4);
  }
  for (const std::string& note : report.notes) {
    std::vector<std::string> pieces{"  "};
    for (const std::string& word : words(note))
      pieces.push_back(word);
    notes += wrapped(pieces, 4);
  }
  return text + aligned_columns(rows) +
         "  \u03c3: the bootstrap's error and the fit's together, in quadrature\n" + notes;
}

std::string no_analysis_text(const std::string& why) {
  std::vector<std::string> pieces{"\nThe curve's constants are not given:"};
  for (const std::string& word : words(why))
    pieces.push_back(word);
  return wrapped(pieces, 2);
}
