#include "scan/table.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "reference/units.h"

namespace {

struct Line {
  const Row* vmc = nullptr;
  const Row* dmc = nullptr;
};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string padded(const std::string& text, std::size_t width) {
  // Width in characters: the UTF-8 of the plus-minus sign takes two bytes.
  std::size_t shown = 0;
  for (unsigned char c : text)
    shown += (c & 0xC0) != 0x80;
  return std::string(width > shown ? width - shown : 0, ' ') + text;
}

std::string estimate(const Row* row) {
  if (row == nullptr)
    return "";
  const CombinedEstimate& e = row->result.energy;
  if (row->result.failed)
    return "failed !";
  return format("%.4f", e.mean) + " \u00b1 " + format("%.4f", e.error) +
         (row->trusted ? "  " : " !");
}

constexpr std::size_t distance_width = 6, bohr_width = 7, energy_width = 22, exact_width = 10,
                      sigma_width = 15;

} // namespace

std::string table_text(std::span<const Row> rows, bool vmc, bool dmc) {
  std::map<double, Line> lines;
  for (const Row& row : rows)
    (row.method == MethodName::vmc ? lines[row.distance].vmc : lines[row.distance].dmc) = &row;
  std::string text = padded("R/\u00c5", distance_width) + padded("R/bohr", bohr_width);
  if (vmc)
    text += padded("E_VMC/eV  ", energy_width);
  if (dmc)
    text += padded("E_DMC/eV  ", energy_width);
  text += padded("exact/eV", exact_width);
  if (dmc)
    text += padded("(DMC-exact)/\u03c3", sigma_width);
  text += "\n";
  std::string notes;
  for (const auto& [distance, line] : lines) {
    text += padded(format("%.2f", distance), distance_width) +
            padded(format("%.4f", distance / bohr_angstrom), bohr_width);
    if (vmc)
      text += padded(estimate(line.vmc), energy_width);
    if (dmc)
      text += padded(estimate(line.dmc), energy_width);
    const Row* any = line.dmc ? line.dmc : line.vmc;
    text += padded(any->exact ? format("%.4f", *any->exact) : "", exact_width);
    if (dmc && line.dmc)
      if (const std::optional<double> sigma = deviation_in_sigma(*line.dmc))
        text += padded(format("%.1f", *sigma), sigma_width);
    text += "\n";
    for (const Row* row : {line.vmc, line.dmc})
      if (row != nullptr && !row->note.empty())
        notes += format("  %.2f", distance) + " \u00c5 " +
                 (row->method == MethodName::vmc ? "VMC" : "DMC") + (row->trusted ? ": " : " !: ") +
                 row->note + "\n";
  }
  return text + notes;
}
