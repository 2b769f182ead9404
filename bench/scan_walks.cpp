#include "bench/scan_walks.h"

#include "model/covalent_ionic_start.h"
#include "model/h2qmc_trial.h"
#include "model/moving_nuclei_trial.h"
#include "reference/units.h"
#include "tasks/walk_defaults.h"
#include "walk/vmc.h"
#include "wavefn/constants.h"

namespace {

constexpr double distance = 0.74; //!< [Angstrom]

// Population and time step given, not taken from the defaults, so that the
// figures stay those of the same walk when the defaults move, and both
// trial functions walk alike.
constexpr int walkers = 500;
constexpr double time_step = 0.01 / hartree_eV; //!< [1/eV]

TaskSettings task_settings() {
  return default_task(walkers, time_step, 0);
}

std::unique_ptr<TrialWaveFunction> trial_at(TrialFamily family, const Molecule& molecule) {
  if (family == TrialFamily::h2qmc)
    return std::make_unique<H2qmcTrial>(molecule, constants::beta);
  // H2's protons walking too, from the harmonic start about the well.
  if (family == TrialFamily::moving_nuclei)
    return std::make_unique<MovingNucleiTrial>(
        proton_mass, proton_mass, harmonic_nuclear_factor(proton_mass / 2, molecule), molecule);
  return std::make_unique<CovalentIonicTrial>(molecule, fitted_start(molecule));
}

} // namespace

ScanWalks::ScanWalks(TrialFamily family, std::int64_t steps)
    : trial(trial_at(family, Molecule{distance})), vmc(task_settings().variational),
      dmc(task_settings().diffusion) {
  ensemble = initial_ensemble(*trial, vmc.walkers, stream(StreamPurpose::start));
  WalkSettings equilibration = vmc;
  equilibration.steps = 0;
  run_vmc(*trial, equilibration, ensemble, stream(StreamPurpose::vmc), {});
  for (WalkSettings* s : {&vmc, &dmc}) {
    s->equilibration_steps = 0;
    s->steps = steps;
  }
}

StreamKey ScanWalks::stream(StreamPurpose purpose) const {
  return {1, float(distance), 0, purpose};
}
