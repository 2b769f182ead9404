#include "optimise/trial_optimisation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "stats/running_moments.h"
#include "walk/vmc.h"

namespace {

struct Sample {
  WalkerBatch positions;        //!< record by record, each the walkers in order
  std::vector<double> energies; //!< the local energy at each position [eV]
  std::int64_t walker_steps = 0;
  bool cancelled = false;
  bool failed = false;
  std::string note;
};

// settings.records times the walkers' positions, settings.record_interval
// steps apart, after the equilibration.
// The walk's walkers start from a stream of their own: optimisation_start,
// with the walk's purpose in place of a time step's index.
Sample vmc_sample(const TrialWaveFunction& trial, const OptimisationSettings& s,
                  const StreamKey& key, const WalkControl& control) {
  WalkSettings walk;
  walk.walkers = s.walkers;
  walk.time_step = s.time_step;
  walk.equilibration_steps = s.equilibration_steps;
  walk.steps = s.records * s.record_interval;
  StreamKey start = key;
  start.purpose = StreamPurpose::optimisation_start;
  start.time_step_index = std::uint32_t(key.purpose);
  VmcWalk vmc(trial, walk, initial_ensemble(trial, walk.walkers, start), key);
  Sample sample;
  const std::size_t walkers = std::size_t(s.walkers);
  std::vector<std::vector<double>> coordinates(3 * trial.particles().size());
  for (std::int64_t step = 1;; ++step) {
    const bool going_on = vmc.step(control);
    const std::int64_t production = step - walk.equilibration_steps;
    if (production > 0 && production % s.record_interval == 0) {
      const Columns& at = vmc.ensemble().columns();
      for (std::size_t c = 0; c < coordinates.size(); ++c)
        coordinates[c].insert(coordinates[c].end(), at[c], at[c] + walkers);
      const double* energy = vmc.local_energies();
      sample.energies.insert(sample.energies.end(), energy, energy + walkers);
    }
    if (!going_on)
      break;
  }
  sample.positions = WalkerBatch(trial.particles().size(), sample.energies.size());
  for (std::size_t c = 0; c < coordinates.size(); ++c)
    std::copy(coordinates[c].begin(), coordinates[c].end(), sample.positions.columns()[c]);
  sample.positions.fill_padding();
  const WalkResult result = vmc.result();
  sample.walker_steps = result.walker_steps;
  sample.cancelled = result.cancelled;
  sample.failed = result.failed;
  sample.note = result.note;
  return sample;
}

// Each walker's mean of E_L and of (E_L - E)^2 over its records: the
// scatter of those independent means gives the errors.
SampledEstimate sampled_estimate(const Sample& sample, int walkers) {
  RunningMoments all;
  for (double e : sample.energies)
    all.add(e);
  const std::size_t records = sample.energies.size() / std::size_t(walkers);
  RunningMoments energy, square;
  for (std::size_t w = 0; w < std::size_t(walkers); ++w) {
    double sum = 0, squares = 0;
    for (std::size_t r = 0; r < records; ++r) {
      const double e = sample.energies[r * std::size_t(walkers) + w];
      sum += e;
      squares += (e - all.mean()) * (e - all.mean());
    }
    energy.add(sum / double(records));
    square.add(squares / double(records));
  }
  return {all.mean(), std::sqrt(energy.variance_of_mean()), square.mean(),
          std::sqrt(square.variance_of_mean())};
}

// A round is refused when its fresh sample is worse by one error: keeping
// the last parameters costs little. The baseline is taken only when the
// result is worse by two: walking with it costs much (its DMC is slower and
// more biased), and its short sample of a stretched bond is the noisier.
constexpr double round_errors = 1;
constexpr double fallback_errors = 2;

// Worse beyond `errors` errors of the difference of two independent samples.
bool worse(const SampledEstimate& fresh, const SampledEstimate& before, double errors) {
  const auto beyond = [errors](double a, double b, double ea, double eb) {
    return a - b > errors * std::sqrt(ea * ea + eb * eb);
  };
  return beyond(fresh.energy, before.energy, fresh.energy_error, before.energy_error) ||
         beyond(fresh.variance, before.variance, fresh.variance_error, before.variance_error);
}

StreamKey round_stream(std::uint32_t seed, float distance, int round) {
  return {seed, distance, std::uint32_t(round), StreamPurpose::optimisation};
}

// A sample's walk that did not finish ends the optimisation.
bool stopped(const Sample& sample, TrialOptimisation& o) {
  o.walker_steps += sample.walker_steps;
  if (!sample.cancelled && !sample.failed)
    return false;
  o.cancelled = sample.cancelled;
  o.failed = sample.failed;
  o.note = sample.note;
  o.ended = OptimisationEnd::walk_stopped;
  return true;
}

// The rounds from the start: the parameters they keep and why they ended.
void run_rounds(const TrialWaveFunction& start, const OptimisationSettings& settings,
                std::uint32_t seed, const WalkControl& control, const RoundStep& round_step,
                TrialOptimisation& o) {
  const float distance = float(start.molecule().distance);
  std::unique_ptr<TrialWaveFunction> trial = start.with_parameters(start.parameters());
  Sample sample = vmc_sample(*trial, settings, round_stream(seed, distance, 0), control);
  if (stopped(sample, o))
    return;
  o.start = o.end = sampled_estimate(sample, settings.walkers);
  for (int round = 0;; ++round) {
    const OptimisationResult step = round_step(*trial, sample.positions);
    if (!step.improved) {
      o.ended = step.end == LinearMethodEnd::converged ? OptimisationEnd::converged
                                                       : OptimisationEnd::no_step;
      return;
    }
    if (round == settings.rounds) {
      o.ended = OptimisationEnd::rounds_used;
      return;
    }
    std::unique_ptr<TrialWaveFunction> next = trial->with_parameters(step.parameters);
    Sample fresh = vmc_sample(*next, settings, round_stream(seed, distance, round + 1), control);
    if (stopped(fresh, o))
      return;
    const SampledEstimate judged = sampled_estimate(fresh, settings.walkers);
    if (worse(judged, o.end, round_errors)) {
      o.predicted = {step.after.energy, Estimate::nan, step.after.variance,
                     step.after.variance_error};
      o.refused = judged;
      o.ended = OptimisationEnd::refused;
      return;
    }
    trial = std::move(next);
    sample = std::move(fresh);
    o.parameters = step.parameters;
    o.end = judged;
    o.improved = true;
    ++o.rounds_kept;
  }
}

} // namespace

TrialOptimisation optimise_trial(const TrialWaveFunction& start, const TrialWaveFunction* baseline,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control) {
  return optimise_trial(start, baseline, settings, seed, control,
                        [&](const TrialWaveFunction& trial, const WalkerBatch& sample) {
                          return optimise_linear_method(trial, sample, settings.linear_method);
                        });
}

TrialOptimisation optimise_trial(const TrialWaveFunction& start, const TrialWaveFunction* baseline,
                                 const OptimisationSettings& settings, std::uint32_t seed,
                                 const WalkControl& control, const RoundStep& round_step) {
  if (!(settings.time_step > 0) || settings.walkers < 2 || settings.records < 1 ||
      settings.record_interval < 1 || settings.rounds < 0)
    throw std::invalid_argument("optimise_trial: a VMC sample needs a time step above 0, two "
                                "walkers and a record");
  TrialOptimisation o;
  o.parameters = start.parameters();
  run_rounds(start, settings, seed, control, round_step, o);
  if (!baseline || o.ended == OptimisationEnd::walk_stopped)
    return o;
  const Sample sample = vmc_sample(
      *baseline, settings,
      {seed, float(start.molecule().distance), 0, StreamPurpose::optimisation_baseline}, control);
  o.walker_steps += sample.walker_steps;
  o.cancelled = sample.cancelled;
  // A baseline whose own walk fails is none to fall back to.
  if (sample.cancelled || sample.failed)
    return o;
  o.baseline = sampled_estimate(sample, settings.walkers);
  // Never worse than the baseline, by either measure of a trial function,
  // beyond the difference's error: a sample's own noise is no reason.
  o.fell_back = worse(o.end, o.baseline, fallback_errors);
  return o;
}
