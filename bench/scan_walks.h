// The walks of one h2qmc-scan task at 0.74 Angstrom, 500 walkers, DMC at
// 0.01 per hartree and VMC at the command's own time step, started from
// VMC's equilibrated ensemble as a task starts DMC, but with no
// equilibration of their own and a fixed number of production steps, so
// that a run is a known number of walker-steps. The trial function is
// h2qmc's own (--trial h2qmc, its beta) or the optimised family's at the fitted
// start's parameters for 0.74 Angstrom, near its optimum there, so that the
// walk needs no optimisation to set up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/trial_family.h"
#include "model/walker_batch.h"
#include "random/random_stream.h"
#include "tasks/task_settings.h"

struct ScanWalks {
  ScanWalks(TrialFamily family, std::int64_t steps);

  StreamKey stream(StreamPurpose purpose) const;

  std::unique_ptr<TrialWaveFunction> trial;
  WalkSettings vmc, dmc;
  WalkerBatch ensemble; //!< VMC's, after its equilibration
};
