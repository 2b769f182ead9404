#include "scan/trial_report.h"

#include <fmt/format.h>

#include <cmath>

#include "reference/literature_units.h"
#include "scan/distance_label.h"
#include "scan/line_wrap.h"

namespace {

// The walks' variances and energies are in the program's eV: shown in eV
// of CODATA 2018, as everything the scan prints.
double shown_variance(double variance) {
  return eV_of_hartree(eV_of_hartree(hartree_of_program_eV(hartree_of_program_eV(variance))));
}

double shown_energy(double energy) {
  return eV_of_hartree(hartree_of_program_eV(energy));
}

std::string variance_text(const SampledEstimate& e) {
  return fmt::format("{:.3g} \u00b1 {:.2g} eV\u00b2", shown_variance(e.variance),
                     shown_variance(e.variance_error));
}

// Why the rounds ended, for --verbose.
std::string ending(const TrialOptimisation& o) {
  switch (o.ended) {
  case OptimisationEnd::converged:
    return "converged";
  case OptimisationEnd::rounds_used:
    return "still improving at its last round";
  case OptimisationEnd::refused:
    return fmt::format("a round refused: its fresh sample's variance {} against {} reweighted",
                       variance_text(o.refused),
                       fmt::format("{:.3g}", shown_variance(o.predicted.variance)));
  case OptimisationEnd::no_step:
    return "no step its sample could judge";
  case OptimisationEnd::walk_stopped:
    return o.cancelled ? "cancelled" : "a VMC walk failed";
  }
  return {};
}

} // namespace

std::string trial_report_text(std::span<const DistanceResult> distances) {
  std::vector<double> all;
  for (const DistanceResult& d : distances)
    all.push_back(literature_length(d.distance));
  const int decimals = distance_decimals(all);
  std::string text;
  for (const DistanceResult& d : distances) {
    if (d.trial_parameters.empty())
      continue;
    std::vector<std::string> pieces = {
        fmt::format("  {} \u00c5 {}:", distance_label(literature_length(d.distance), decimals),
                    family_name(d.trial))};
    const std::span<const TrialParameter> names = family_parameters(d.trial);
    for (std::size_t k = 0; k < names.size() && k < d.trial_parameters.size(); ++k)
      pieces.push_back(fmt::format("{} {:.4g}{}{},", names[k].symbol, d.trial_parameters[k],
                                   names[k].unit.empty() ? "" : " ", names[k].unit));
    if (const std::optional<TrialOptimisation>& o = d.optimisation) {
      std::string said = fmt::format("sample variance {} \u2192 {} in {} round{} kept, {}",
                                     variance_text(o->start), variance_text(o->end), o->rounds_kept,
                                     o->rounds_kept == 1 ? "" : "s", ending(*o));
      if (std::isfinite(o->baseline.variance))
        said += fmt::format("; h2qmc's {}", variance_text(o->baseline));
      const std::string note = optimisation_note(*o);
      for (const std::string& word : words(said + (note.empty() ? "" : "; " + note)))
        pieces.push_back(word);
    } else {
      pieces.back().pop_back();
    }
    text += wrapped(pieces, 6);
  }
  return text;
}

std::string optimisation_note(const TrialOptimisation& o) {
  if (o.failed)
    return "trial function not optimised: " + o.note;
  if (o.fell_back)
    return fmt::format(
        "h2qmc's trial function at its own time step: the optimised one's VMC "
        "variance {:.3g} eV\u00b2 or energy {:.4f} eV was above its {:.3g} or {:.4f} "
        "beyond their errors",
        shown_variance(o.end.variance), shown_energy(o.end.energy),
        shown_variance(o.baseline.variance), shown_energy(o.baseline.energy));
  if (!o.improved) {
    switch (o.ended) {
    case OptimisationEnd::refused:
      return "optimisation kept its start: a fresh sample refused the first round's parameters";
    case OptimisationEnd::no_step:
      return "optimisation kept its start: no step its sample could judge";
    default:
      break;
    }
  }
  if (o.ended == OptimisationEnd::rounds_used)
    return "optimisation not converged: still improving at its last round";
  return {};
}
