#include "scan/table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "reference/literature_units.h"
#include "scan/distance_label.h"
#include "scan/line_wrap.h"
#include "scan/scan_settings.h"
#include "scan/text_columns.h"

namespace {

struct Line {
  const CurvePoint* vmc = nullptr;
  const CurvePoint* dmc = nullptr;
};

constexpr int least_energy_decimals = 4;
// Beyond these an error prints in its own exponent form, so that a line
// keeps within the terminal.
constexpr int most_energy_decimals = 8;
// Energies this large come only from a file made by hand: no fixed form.
constexpr double largest_fixed = 1e9; //!< [eV]

// The decimals that show an error [eV] to two significant digits.
int decimals_for(double error) {
  if (!(error > 0) || !std::isfinite(error))
    return least_energy_decimals;
  return std::max(least_energy_decimals, int(std::floor(-std::log10(error))) + 2);
}

std::string fixed(double value, int decimals) {
  if (std::isnan(value))
    return "nan";
  if (!(std::fabs(value) < largest_fixed))
    return fmt::format("{:.4g}", value);
  return fmt::format("{:.{}f}", value, decimals);
}

std::string error_text(double error, int decimals) {
  if (decimals > most_energy_decimals || (error > 0 && decimals_for(error) > most_energy_decimals))
    return fmt::format("{:.2g}", error);
  return fixed(error, std::min(decimals, most_energy_decimals));
}

// An energy column: each value, its error and its mark, the errors' plus-
// minus signs in line.
struct EnergyColumn {
  int decimals = least_energy_decimals;
  std::size_t value_width = 0, error_width = 0;

  explicit EnergyColumn(const std::vector<const CurvePoint*>& points) {
    for (const CurvePoint* p : points)
      if (p != nullptr && !p->failed)
        decimals = std::max(decimals,
                            std::min(decimals_for(eV_of_hartree(p->error)), most_energy_decimals));
    for (const CurvePoint* p : points)
      if (p != nullptr && !p->failed) {
        value_width = std::max(value_width, columns(value(*p)));
        error_width = std::max(error_width, columns(error(*p)));
      }
  }
  std::string value(const CurvePoint& p) const { return fixed(eV_of_hartree(p.energy), decimals); }
  std::string error(const CurvePoint& p) const {
    return error_text(eV_of_hartree(p.error), decimals);
  }
  std::string cell(const CurvePoint* p) const {
    if (p == nullptr)
      return "";
    if (p->failed)
      return "failed !";
    return padded(value(*p), value_width) + " \u00b1 " + padded(error(*p), error_width) + " " +
           mark_symbol(p->mark);
  }
};

std::string note_lines(const std::string& distance, const CurvePoint& p) {
  // A trusted point's warning, such as a time limit, has no mark.
  const char mark = mark_symbol(p.mark);
  std::vector<std::string> pieces{
      fmt::format("  {} \u00c5 {}{}:", distance, p.method == CurveMethod::vmc ? "VMC" : "DMC",
                  mark == ' ' ? std::string() : std::string(" ") + mark)};
  for (const std::string& word : words(p.note))
    pieces.push_back(word);
  return wrapped(pieces, 6);
}

} // namespace

std::string units_line() {
  return fmt::format("eV of CODATA 2018, {} eV a hartree; \u00c5, {} \u00c5 a bohr\n",
                     codata_hartree_eV, codata_bohr_angstrom);
}

std::string table_text(std::span<const CurvePoint> points, bool vmc, bool dmc) {
  std::map<double, Line> lines;
  for (const CurvePoint& p : points)
    (p.method == CurveMethod::vmc ? lines[p.distance].vmc : lines[p.distance].dmc) = &p;
  std::vector<double> distances;
  std::vector<const CurvePoint*> vmc_points, dmc_points;
  for (const auto& [distance, line] : lines) {
    distances.push_back(distance);
    vmc_points.push_back(line.vmc);
    dmc_points.push_back(line.dmc);
  }
  const int decimals = distance_decimals(distances);
  const EnergyColumn vmc_column(vmc_points), dmc_column(dmc_points);
  const int exact_decimals = std::max(vmc ? vmc_column.decimals : 0, dmc ? dmc_column.decimals : 0);

  // The energies' titles stand over the values and errors, clear of the marks.
  std::vector<std::vector<std::string>> rows{{"R/\u00c5", "R/bohr"}};
  if (vmc)
    rows[0].push_back("E_VMC/eV  ");
  if (dmc)
    rows[0].push_back("E_DMC/eV  ");
  rows[0].push_back("exact/eV");
  if (dmc)
    rows[0].push_back("(DMC-exact)/\u03c3");
  std::string notes;
  for (const auto& [distance, line] : lines) {
    const std::string label = distance_label(distance, decimals);
    std::vector<std::string> row{
        label, fmt::format("{:.{}f}", distance / codata_bohr_angstrom, std::max(4, decimals))};
    if (vmc)
      row.push_back(vmc_column.cell(line.vmc));
    if (dmc)
      row.push_back(dmc_column.cell(line.dmc));
    const CurvePoint* any = line.dmc ? line.dmc : line.vmc;
    row.push_back(std::isfinite(any->exact) ? fixed(eV_of_hartree(any->exact), exact_decimals)
                                            : "");
    if (dmc && line.dmc)
      if (const std::optional<double> sigma = deviation_in_sigma(*line.dmc))
        row.push_back(fmt::format("{:.1f}", *sigma));
    rows.push_back(std::move(row));
    for (const CurvePoint* p : {line.vmc, line.dmc})
      if (p != nullptr && !p->note.empty())
        notes += note_lines(label, *p);
  }
  return aligned_columns(rows) + units_line() + notes;
}

std::string summary_text(const std::string& settings, std::int64_t walker_steps, double seconds,
                         int threads, int ranks) {
  // Broken after its commas, should the settings be long.
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start < settings.size();) {
    const std::size_t comma = settings.find(", ", start);
    const std::size_t end = comma == std::string::npos ? settings.size() : comma + 1;
    pieces.push_back(settings.substr(start, end - start));
    start = comma == std::string::npos ? end : end + 1;
  }
  const std::string of_ranks = ranks > 1 ? " of " + counted(ranks, "rank") : "";
  return wrapped(pieces, 2) + fmt::format("{:.3g} walker-steps in {:.1f} s on {}{}\n",
                                          double(walker_steps), seconds, counted(threads, "thread"),
                                          of_ranks);
}
