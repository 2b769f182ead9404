/*
 * Turns a scan's settings into task definitions and runs one task from beginning to end. When the
 * trial parameters are left empty, an optimisation task for each distance comes first, and its
 * outcome becomes the trial function that the walk tasks at that distance are built with. Walk
 * tasks follow the grid's order, and each carries diffusion settings already adapted to its
 * distance and trial family. Running a task then needs only its definition and the walk control.
 */
#include "tasks/task.h"

#include <algorithm>

#include "model/covalent_ionic_start.h"
#include "optimise/held_parameters.h"
#include "optimise/trial_optimisation.h"
#include "tasks/task_grid.h"
#include "tasks/task_run.h"
#include "tasks/walk_defaults.h"

namespace {

// lambda's place among the covalent-ionic function's parameters.
constexpr std::size_t ionic_weight_index = 2;

// h2qmc's own function, the one the optimised function must beat.
TrialChoice baseline_trial() {
  return {TrialFamily::h2qmc, {constants::beta}};
}

TaskResult run_optimisation(const TaskDefinition& task, const WalkControl& control) {
  const TrialChoice& trial = task.settings.trial;
  const Molecule molecule{task.distance};
  const std::unique_ptr<TrialWaveFunction> start =
      make_trial(trial.family, molecule, trial.parameters);
  const TrialChoice baseline = baseline_trial();
  const std::unique_ptr<TrialWaveFunction> h2qmc =
      make_trial(baseline.family, molecule, baseline.parameters);
  TaskResult result;
  // Where the molecule does not let lambda be judged, the optimiser is given the other parameters
  // alone and lambda keeps its starting value.
  if (trial.family == TrialFamily::optimised && !ionic_weight_judged(molecule)) {
    const HeldParameters free(*start, {ionic_weight_index});
    result.optimisation =
        optimise_trial(free, h2qmc.get(), task.settings.optimisation, task.seed, control);
    // The optimiser returns only the parameters it was free to vary; lambda is put back here
    // because walk_trial passes this list on as the family's complete parameters.
    result.optimisation->parameters = free.all_parameters(result.optimisation->parameters);
  } else {
    result.optimisation =
        optimise_trial(*start, h2qmc.get(), task.settings.optimisation, task.seed, control);
  }
  return result;
}

} // namespace

bool needs_optimisation(const ScanSettings& s) {
  return s.task.trial.parameters.empty();
}

std::vector<TaskDefinition> optimisation_tasks(const ScanSettings& s) {
  std::vector<TaskDefinition> tasks;
  for (std::size_t d = 0; d < s.distances.size(); ++d) {
    TaskDefinition task{d, s.distances[d], 0, s.seed, s.task, 0, TaskKind::optimisation};
    task.settings.trial.parameters =
        family_member(s.task.trial.family).start(Molecule{s.distances[d]});
    tasks.push_back(std::move(task));
  }
  return tasks;
}

TrialChoice walk_trial(const ScanSettings& s, const TrialOptimisation& optimisation) {
  if (optimisation.fell_back)
    return baseline_trial();
  return {s.task.trial.family, optimisation.parameters};
}

// With 0.01 per Angstrom at 0.5 Angstrom the bound is 0.005. If the first time step is 0.01 the
// proportion is 0.5, so extrapolation steps of 0.01 and 0.02 become 0.005 and 0.01.
WalkSettings diffusion_at(const ScanSettings& s, std::size_t d, std::size_t t,
                          TrialFamily walks_with) {
  const WalkSettings& first = s.extrapolation.empty() ? s.task.diffusion : s.extrapolation.front();
  WalkSettings w = s.extrapolation.empty() ? s.task.diffusion : s.extrapolation[t];
  // The negated test also catches NaN, which leaves the settings as they are, just like zero or a
  // negative value.
  if (!(s.task.time_step_per_angstrom > 0))
    return w;
  double bound = s.task.time_step_per_angstrom * s.distances[d];
  if (walks_with != s.task.trial.family)
    bound = std::min(bound, first.time_step * walk_defaults::time_step_per_hartree_for(walks_with) /
                                walk_defaults::time_step_per_hartree_for(s.task.trial.family));
  if (!(bound < first.time_step))
    return w;
  // Every time step of an extrapolation in the same proportion.
  const double shorter = bound / first.time_step;
  w.equilibration_steps = steps_over(double(w.equilibration_steps), shorter);
  w.time_step *= shorter;
  return w;
}

std::vector<TaskDefinition> scan_tasks(const ScanSettings& s,
                                       const std::vector<TrialChoice>& trials) {
  std::vector<TaskDefinition> tasks;
  const TaskGrid grid(s);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const std::size_t d = grid.place(i).distance;
    // A distance past the end of trials keeps the trial function of the scan's settings.
    tasks.push_back(walk_task(s, i, d < trials.size() ? &trials[d] : nullptr));
  }
  return tasks;
}

TaskDefinition walk_task(const ScanSettings& s, std::size_t index, const TrialChoice* trial) {
  const TaskPlace p = TaskGrid(s).place(index);
  TaskSettings settings = s.task;
  if (trial)
    settings.trial = *trial;
  // Must follow the replacement of the trial: a distance that fell back walks with another family,
  // and the time step bound depends on it.
  settings.diffusion = diffusion_at(s, p.distance, p.time_step, settings.trial.family);
  // Later time steps still walk VMC's equilibration to start DMC, but do not report it.
  settings.vmc = settings.vmc && p.time_step == 0;
  return {p.distance, s.distances[p.distance], int(p.replica), s.seed, settings, p.time_step};
}

TaskResult run_task(const TaskDefinition& task, const WalkControl& control) {
  if (task.kind == TaskKind::optimisation)
    return run_optimisation(task, control);
  TaskRun run(task);
  while (run.step(control)) {
  }
  return run.result();
}

TaskResult unfinished_result(const TaskDefinition& task) {
  TaskResult result;
  if (task.kind == TaskKind::optimisation) {
    result.optimisation.emplace();
    result.optimisation->parameters = task.settings.trial.parameters;
    result.optimisation->cancelled = true;
    return result;
  }
  WalkResult cancelled;
  cancelled.cancelled = true;
  if (task.settings.vmc)
    result.vmc = cancelled;
  if (task.settings.dmc)
    result.dmc = cancelled;
  return result;
}
