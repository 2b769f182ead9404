#include "qmc/task.h"

#include "qmc/dmc.h"
#include "qmc/vmc.h"
#include "wavefn/trial_parameters.h"

TaskResult run_task(const TaskSettings& settings, double distance, int replica, std::uint32_t seed,
                    const WalkControl& control) {
  const TrialParameters p = trial_parameters(float(distance), settings.beta);
  const auto key = [&](StreamPurpose purpose) {
    return StreamKey{seed, float(distance), std::uint32_t(replica), purpose};
  };
  PhiloxStream start(key(StreamPurpose::start));
  const double diffusion_time = double(p.hbm) * settings.variational.time_step;
  std::vector<WalkerState> ensemble =
      initial_ensemble(p, settings.variational.walkers, diffusion_time, start);

  WalkSettings variational = settings.variational;
  if (!settings.vmc)
    variational.steps = 0; // only the equilibration that DMC starts from
  PhiloxStream vmc_stream(key(StreamPurpose::vmc));
  TaskResult result;
  WalkResult vmc = run_vmc(p, variational, ensemble, vmc_stream, control);
  const bool usable = !vmc.failed && !vmc.cancelled;
  if (settings.vmc)
    result.vmc = std::move(vmc);
  if (settings.dmc && usable) {
    PhiloxStream dmc_stream(key(StreamPurpose::dmc));
    result.dmc = run_dmc(p, settings.diffusion, ensemble, dmc_stream, control);
  } else if (settings.dmc) {
    result.dmc = WalkResult{};
    result.dmc->cancelled = vmc.cancelled;
    result.dmc->failed = vmc.failed;
    result.dmc->note = vmc.note;
  }
  return result;
}
