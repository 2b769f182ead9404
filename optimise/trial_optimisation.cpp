#include "optimise/trial_optimisation.h"

#include <memory>
#include <stdexcept>

#include "walk/vmc.h"

namespace {

struct Sample {
  std::vector<Walker> positions;
  std::int64_t walker_steps = 0;
  bool cancelled = false;
  bool failed = false;
  std::string note;
};

// settings.records times the walkers' positions, settings.record_interval
// steps apart, after the equilibration.
Sample vmc_sample(const TrialWaveFunction& trial, const OptimisationSettings& s,
                  PhiloxStream stream, const WalkControl& control) {
  WalkSettings walk;
  walk.walkers = s.walkers;
  walk.time_step = s.time_step;
  walk.equilibration_steps = s.equilibration_steps;
  walk.steps = s.records * s.record_interval;
  const DriftDiffusionMove move(trial, walk.time_step);
  std::vector<WalkerState> ensemble = initial_ensemble(move, walk.walkers, stream);
  VmcWalk vmc(trial, walk, std::move(ensemble), stream);
  Sample sample;
  sample.positions.reserve(std::size_t(s.walkers) * std::size_t(s.records));
  for (std::int64_t step = 1;; ++step) {
    const bool going_on = vmc.step(control);
    const std::int64_t production = step - walk.equilibration_steps;
    if (production > 0 && production % s.record_interval == 0)
      for (const WalkerState& walker : vmc.ensemble())
        sample.positions.push_back(walker.position);
    if (!going_on)
      break;
  }
  const WalkResult result = vmc.result();
  sample.walker_steps = result.walker_steps;
  sample.cancelled = result.cancelled;
  sample.failed = result.failed;
  sample.note = result.note;
  return sample;
}

} // namespace

TrialOptimisation optimise_trial(const TrialWaveFunction& start,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control) {
  if (!(settings.time_step > 0) || settings.walkers < 2 || settings.records < 1 ||
      settings.record_interval < 1)
    throw std::invalid_argument("optimise_trial: a VMC sample needs a time step above 0, two "
                                "walkers and a record");
  TrialOptimisation o;
  o.parameters = start.parameters();
  std::unique_ptr<TrialWaveFunction> trial = start.with_parameters(o.parameters);
  const float distance = float(start.molecule().distance);
  for (int round = 0; round < settings.rounds; ++round) {
    const Sample sample = vmc_sample(
        *trial, settings,
        PhiloxStream({seed, distance, std::uint32_t(round), StreamPurpose::optimisation}), control);
    o.walker_steps += sample.walker_steps;
    if (sample.cancelled || sample.failed) {
      o.cancelled = sample.cancelled;
      o.failed = sample.failed;
      o.note = sample.note;
      return o;
    }
    const OptimisationResult r =
        optimise_linear_method(*trial, sample.positions, settings.linear_method);
    if (round == 0)
      o.start = r.before;
    o.end = r.after;
    o.note = r.note;
    if (r.improved) {
      o.improved = true;
      o.parameters = r.parameters;
      trial = trial->with_parameters(o.parameters);
    }
  }
  return o;
}
