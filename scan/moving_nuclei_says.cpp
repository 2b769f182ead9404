#include "scan/moving_nuclei_says.h"

#include <cmath>
#include <cstdio>

#include "curve/curve_report.h"
#include "reference/units.h"
#include "scan/line_wrap.h"
#include "walk/nuclear_distance.h"

namespace {

std::string line(const char* pattern, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// text followed by spaces to a width in characters, not UTF-8 bytes.
std::string padded(const std::string& text, std::size_t width) {
  std::size_t shown = 0;
  for (unsigned char c : text)
    shown += (c & 0xC0) != 0x80;
  return text + std::string(width > shown ? width - shown : 0, ' ');
}

// text after spaces to a width in characters.
std::string right(const std::string& text, std::size_t width) {
  const std::size_t shown = columns(text);
  return std::string(width > shown ? width - shown : 0, ' ') + text;
}

// A paragraph under the table, indented by two and wrapped within 100.
std::string paragraph(const std::string& text, std::size_t indent) {
  return "  " + wrapped(words(text), indent, terminal_columns - 2);
}

constexpr std::size_t label_width = 50;

// The table's columns, a row's pattern and its header's labels over them.
constexpr const char* row_pattern = "%8.4f  %10.7f ± %9.7f %s %9.1f ± %-5.1f %7.1f %8.4f %12.4f "
                                    "%7.0f ± %.0f\n";

std::string header() {
  return right("τ/Eh⁻¹", 8) + right("E/Eh", 12) + right("D_0/cm⁻¹", 24) + std::string(8, ' ') +
         right("scatter", 8) + right("<R>/bohr", 9) + right("spread/bohr", 13) +
         right("τ_R/Eh⁻¹", 10) + "\n";
}
// D_0 carries the energy's error unchanged: the atoms' energies are exact.
struct Final {
  double d_0, error;
  std::string how;
};

std::optional<Final> final_value(const MovingNucleiSummary& s) {
  if (s.to_zero && s.to_zero->degree >= 0) {
    const PolynomialFit& f = *s.to_zero;
    const char* form = f.degree == 1 ? "line" : "quadratic";
    std::string how = "extrapolated to τ = 0 by the " + std::string(form);
    if (f.degrees_of_freedom > 0)
      how += line(", χ² %.1f for %d degree%s of freedom", f.chi_squared, f.degrees_of_freedom,
                  f.degrees_of_freedom == 1 ? "" : "s");
    return Final{dissociation_energy(s.molecule, f.intercept()), f.intercept_error, how};
  }
  if (s.steps.size() == 1)
    return Final{dissociation_energy(s.molecule, s.steps[0].energy), s.steps[0].error,
                 line("at τ = %g/Eh", s.steps[0].time_step)};
  return std::nullopt;
}

// A time step's DMC combined over its replicas, in hartree and bohr.
MovingNucleiStep step_of(double time_step, const CombinedWalkResult& dmc,
                         const std::vector<const WalkResult*>& replicas) {
  MovingNucleiStep t;
  t.time_step = time_step * hartree_eV;
  t.energy = dmc.energy.mean / hartree_eV;
  t.error = dmc.energy.error / hartree_eV;
  t.scatter_error = dmc.energy.scatter_error / hartree_eV;
  t.reliable = dmc.energy.reliable && !dmc.failed;
  t.note = dmc.failed ? dmc.note : dmc.energy.note;
  double n = 0, time_errors = 0;
  for (const WalkResult* r : replicas) {
    const Estimate* distance = r ? r->find(nuclear_distance_name) : nullptr;
    const Estimate* spread = r ? r->find(nuclear_spread_name) : nullptr;
    const Estimate* time = r ? r->find(nuclear_time_name) : nullptr;
    if (!distance || !spread || !time)
      continue;
    ++n;
    t.mean_distance += distance->mean / bohr_angstrom;
    t.spread += spread->mean / bohr_angstrom;
    t.distance_time += time->mean * t.time_step;
    time_errors += std::pow(time->error * t.time_step, 2);
  }
  t.mean_distance /= n;
  t.spread /= n;
  t.distance_time /= n;
  t.distance_time_error = std::sqrt(time_errors) / n;
  return t;
}

} // namespace

MovingNucleiSummary moving_nuclei_summary(const DistanceResult& result,
                                          const Isotopologue& molecule, double time_step) {
  MovingNucleiSummary s{molecule, {}, {}, exact_constants(molecule).d_0};
  if (result.time_steps.empty()) {
    if (!result.dmc)
      return s;
    std::vector<const WalkResult*> replicas;
    for (const TaskResult& r : result.replicas)
      replicas.push_back(r.dmc ? &*r.dmc : nullptr);
    s.steps.push_back(step_of(time_step, *result.dmc, replicas));
    return s;
  }
  std::vector<double> tau, energy, error;
  for (const TimeStepResult& t : result.time_steps) {
    std::vector<const WalkResult*> replicas;
    for (const WalkResult& r : t.replicas)
      replicas.push_back(&r);
    s.steps.push_back(step_of(t.time_step, t.dmc, replicas));
    tau.push_back(s.steps.back().time_step);
    energy.push_back(s.steps.back().energy);
    error.push_back(s.steps.back().error);
  }
  s.to_zero = extrapolation_to_zero(tau, energy, error);
  return s;
}

std::string moving_nuclei_says_text(const MovingNucleiSummary& s) {
  const std::string name(s.molecule.name);
  // Appended piece by piece: "\n" + a function's string trips GCC 12's -Wrestrict.
  std::string text(1, '\n');
  text.append(wrapped(
      words(name + " with its nuclei moving (all-particle DMC; nuclei of " +
            line("%.12g and %.12g", s.molecule.nuclear_masses[0], s.molecule.nuclear_masses[1]) +
            " electron masses):"),
      2));
  text += header();
  bool all_reliable = true;
  for (const MovingNucleiStep& t : s.steps) {
    all_reliable = all_reliable && t.reliable;
    text += line(row_pattern, t.time_step, t.energy, t.error, t.reliable ? " " : "!",
                 dissociation_energy(s.molecule, t.energy), t.error * wavenumbers_per_hartree,
                 t.scatter_error * wavenumbers_per_hartree, t.mean_distance, t.spread,
                 t.distance_time, t.distance_time_error);
  }
  const std::optional<Final> final = final_value(s);
  // The line to 0 is as trustworthy as the worst of its time steps.
  const char* final_mark = all_reliable ? "" : " !";
  if (final && s.to_zero && s.to_zero->degree >= 0)
    text += line("       0  %10.7f ± %9.7f %s %9.1f ± %.1f\n", s.to_zero->intercept(),
                 s.to_zero->intercept_error, all_reliable ? " " : "!", final->d_0,
                 final->error * wavenumbers_per_hartree);
  text += paragraph("(scatter: D_0's error from the replicas' scatter alone; τ_R: the "
                    "autocorrelation time of the nuclei's distance, 1 + 2 Σ ρ)",
                    3);
  for (const MovingNucleiStep& t : s.steps)
    if (!t.reliable)
      text += paragraph(line("! at τ = %g/Eh: ", t.time_step) + t.note, 4);
  if (final && !all_reliable && s.steps.size() > 1)
    text += "  ! at τ = 0: from time steps marked !\n";
  if (!final)
    return text;
  const double sigma = final->error * wavenumbers_per_hartree;
  text += "\nD_0 of " + name + " (" + final->how + "):\n";
  auto row = [](const std::string& label) { return "  " + padded(label, label_width); };
  text += row("this run, the nuclei moving") +
          line("%9.2f ± %.2f cm⁻¹%s\n", final->d_0, sigma, final_mark);
  text += row("Born–Oppenheimer: the exact curve, these nuclei") +
          line("%9.2f cm⁻¹; the motion adds %.2f ± %.2f\n", s.born_oppenheimer_d0,
               final->d_0 - s.born_oppenheimer_d0, sigma);
  if (s.molecule.nonrelativistic_d0)
    text += row("this equation exactly (Piszczatowski et al. 2009)") +
            line("%9.2f cm⁻¹; this run lies %.1fσ from it\n", *s.molecule.nonrelativistic_d0,
                 (final->d_0 - *s.molecule.nonrelativistic_d0) / sigma);
  if (s.molecule.measured_d0) {
    text += row("measured (" + std::string(s.molecule.measured_source) + ")") +
            line("%9.2f cm⁻¹\n", *s.molecule.measured_d0);
    text += paragraph(s.molecule.relativistic_qed
                          ? line("Not in this Schrödinger equation: relativity and QED, %.2f "
                                 "cm⁻¹ of the measured D_0.",
                                 *s.molecule.relativistic_qed)
                          : std::string("Not in this Schrödinger equation: relativity and QED, "
                                        "some -0.7 cm⁻¹ of the measured D_0 (-0.73 for H2)."),
                      4);
  }
  return text;
}
