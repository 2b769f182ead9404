#include "scan/scan_settings.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "reference/literature_units.h"
#include "scan/defaults.h"
#include "scan/reweighting_names.h"
#include "tasks/task_definition.h"

ScanSettings scan_settings(const ScanOptions& o) {
  ScanSettings s;
  // The walks run in the program's units: the user's distances and target
  // error are converted here, through the bohr and the hartree they share.
  for (double distance : o.distances)
    s.distances.push_back(program_length(distance));
  s.replicas = o.replicas;
  s.seed = o.seed;
  s.threads = o.threads;
  TaskSettings& t = s.task;
  // The walks' times are in 1/eV of the program's own hartree.
  t = default_task(o.walkers, o.time_step / hartree_eV, o.steps);
  // Parameters left empty are optimised at each distance.
  t.trial = {o.trial,
             o.trial == TrialFamily::h2qmc ? std::vector<double>{o.beta} : std::vector<double>{}};
  t.vmc = o.methods.vmc;
  t.dmc = o.methods.dmc;
  t.max_seconds = o.max_seconds;
  WalkSettings& d = t.diffusion;
  // A VMC-only run has no use for DMC's time step, whatever it is.
  if (!o.methods.dmc)
    d.equilibration_steps = 0;
  d.correction_time = o.correction_time / hartree_eV;
  // Per bohr of the program's own, which the walks' distances are in.
  t.time_step_per_angstrom = o.time_step_per_bohr / hartree_eV / bohr_angstrom;
  d.reweighting = o.reweighting;
  // R replicas of error e combine to e / sqrt(R).
  if (o.target_error)
    t.variational.target_error = d.target_error = walk_defaults::replica_target(
        program_eV_of_hartree(hartree_of_eV(*o.target_error)), o.replicas);
  if (o.moving_nuclei) {
    // One task's distance: where the nuclei start, the nuclear factor's centre.
    const auto& masses = o.molecule.nuclear_masses;
    t.nuclear_masses = {masses[0], masses[1]};
    const Molecule molecule{0, constants::hbm, constants::e2, t.nuclear_masses};
    t.trial = {TrialFamily::moving_nuclei, moving_nuclei_start_parameters(molecule)};
    s.distances = {t.trial.parameters[0]};
    d.equilibration_steps =
        std::max(d.equilibration_steps,
                 steps_over(walk_defaults::moving_nuclei_equilibration_time, d.time_step));
  }
  if (o.extrapolate && t.dmc)
    s.extrapolation =
        extrapolation_walks(d, o.moving_nuclei ? walk_defaults::moving_nuclei_time_steps
                                               : walk_defaults::extrapolation_time_steps);
  return s;
}

std::string settings_line(const ScanOptions& o, const ScanSettings& s) {
  std::string text = fmt::format("{}, {} walkers x {}", method_text(o.methods), o.walkers,
                                 counted(o.replicas, "replica"));
  // A VMC-only run has no DMC time step; "at most" where the shortest
  // distances take a shorter one.
  const double first =
      s.extrapolation.empty() ? s.task.diffusion.time_step : s.extrapolation.front().time_step;
  const bool shortened = !s.distances.empty() && diffusion_at(s, 0, 0, o.trial).time_step < first;
  if (o.methods.dmc)
    text += fmt::format(", \u03c4 {}{:.3g}/Eh", shortened ? "\u2264 " : "", o.time_step);
  const std::int64_t steps = s.task.diffusion.steps;
  if (o.moving_nuclei)
    text += fmt::format(", {} with its nuclei moving", o.molecule.name);
  else if (o.trial == TrialFamily::h2qmc)
    text += fmt::format(", h2qmc trial, beta {:.3g}/\u00c5", o.beta);
  else
    text += ", optimised trial";
  text += fmt::format(", {} steps", steps);
  if (o.target_error)
    text += fmt::format(" or \u03c3 \u2264 {:.3g} eV", *o.target_error);
  if (o.max_seconds)
    text += fmt::format(" or {:.3g} s", *o.max_seconds);
  if (!s.extrapolation.empty())
    text +=
        fmt::format(", extrapolated to 0 from dtau to dtau/{}", 1 << (s.extrapolation.size() - 1));
  if (o.reweighting != walk_defaults::reweighting)
    text += fmt::format(", {} weights", reweighting_name(o.reweighting));
  if (o.correction_time != walk_defaults::correction_time_per_hartree)
    text += fmt::format(", growth correction over {:.3g}/Eh", o.correction_time);
  return text + fmt::format(", seed {}", o.seed);
}

std::string counted(std::int64_t count, const std::string& thing) {
  return fmt::format("{} {}{}", count, thing, count == 1 ? "" : "s");
}
