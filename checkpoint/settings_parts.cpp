#include "checkpoint/settings_parts.h"

#include "io/byte_archive.h"
#include "tasks/serialise.h"

std::vector<SettingsPart> settings_parts(const ScanSettings& s) {
  static_assert(sizeof(ScanSettings) == 392, "a field of ScanSettings is not in its parts");
  const TaskSettings& t = s.task;
  const WalkSettings &v = t.variational, &d = t.diffusion;
  return {{"distances", bytes_of(s.distances)},
          {"replicas", bytes_of(s.replicas)},
          {"seed", bytes_of(s.seed)},
          {"methods", bytes_of(t.vmc, t.dmc)},
          {"trial function", bytes_of(t.trial)},
          {"optimisation", bytes_of(t.optimisation)},
          {"walkers", bytes_of(v.walkers, d.walkers)},
          {"time steps", bytes_of(v.time_step, d.time_step, t.time_step_per_angstrom)},
          {"steps", bytes_of(v.equilibration_steps, v.steps, d.equilibration_steps, d.steps)},
          {"target error", bytes_of(v.target_error, d.target_error)},
          {"time limit", bytes_of(t.max_seconds)},
          {"nuclear masses", bytes_of(t.nuclear_masses)},
          {"extrapolation", bytes_of(s.extrapolation)},
          // Whatever the parts above leave out.
          {"task settings", bytes_of(t)}};
}
