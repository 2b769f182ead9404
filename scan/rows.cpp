#include "scan/rows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "scan/trial_report.h"
#include "tasks/task_definition.h"
#include "tasks/walk_defaults.h"

namespace {

// The limits that stopped a walk's replicas before their target or their
// planned steps.
struct LimitsMet {
  bool steps = false, time = false;
};

LimitsMet limits_met(std::span<const WalkResult> replicas, const WalkSettings& walk) {
  LimitsMet met;
  for (const WalkResult& replica : replicas) {
    met.time = met.time || replica.end == WalkEnd::time_limit;
    met.steps = met.steps || (walk.target_error && replica.end == WalkEnd::steps);
  }
  return met;
}

// Why a walk's error is above the target asked for, or empty if it is
// not. Each replica runs to its share of the target, a little below target
// sqrt(R); one that did not reach it met the step limit or the time limit,
// and replicas that each did may still combine to a little above it.
std::string missed_target(const CombinedWalkResult& combined, LimitsMet met,
                          const WalkSettings& walk, const ScanSettings& s) {
  if (!walk.target_error || combined.failed)
    return {};
  const double target = walk_defaults::combined_target(*walk.target_error, s.replicas);
  if (!(combined.energy.error > target))
    return {};
  const std::string why =
      met.time    ? fmt::format("time limit {:.3g} s", *s.task.max_seconds)
      : met.steps ? fmt::format("step limit {}", walk.steps)
                  : fmt::format("the replicas combined to {:.4g} eV",
                                eV_of_hartree(hartree_of_program_eV(combined.energy.error)));
  return fmt::format("target {:.3g} eV not reached: {}",
                     eV_of_hartree(hartree_of_program_eV(target)), why);
}

std::string joined(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

// A point in the literature's units, its mark and note: missed says what
// kept its error above the target, if anything did; a time limit that
// stopped a walk is a warning.
CurvePoint point_of(double distance, CurveMethod method, const CombinedWalkResult& r,
                    const std::string& missed, bool time_limited, const ScanSettings& settings) {
  CurvePoint p;
  p.distance = literature_length(distance);
  p.method = method;
  p.failed = r.failed;
  // A failed walk's energy, whatever its mean came to, is none.
  p.energy = r.failed ? CurvePoint::none : hartree_of_program_eV(r.energy.mean);
  p.error = r.failed ? CurvePoint::none : hartree_of_program_eV(r.energy.error);
  p.exact = exact_energy_hartree(p.distance).value_or(CurvePoint::none);
  p.scatter_error = hartree_of_program_eV(r.energy.scatter_error);
  p.variance = hartree_of_program_eV(hartree_of_program_eV(r.variance.mean));
  p.acceptance = r.acceptance.mean;
  p.autocorrelation_time = r.autocorrelation_time;
  p.effective_time_step = method == CurveMethod::dmc
                              ? program_eV_of_hartree(r.effective_time_step.mean)
                              : CurvePoint::none;
  p.replicas = r.energy.replicas;
  p.walker_steps = r.walker_steps;
  p.nonfinite_walker_steps = r.nonfinite_walker_steps;
  p.seed = settings.seed;
  p.mark = !r.trusted()      ? TrustMark::untrusted
           : !missed.empty() ? TrustMark::target_missed
                             : TrustMark::none;
  p.note = joined(r.distrust, missed);
  if (r.trusted() && time_limited && missed.empty())
    p.note = joined(p.note, "stopped at the time limit");
  return p;
}

CurvePoint walk_point(const DistanceResult& d, CurveMethod method, const CombinedWalkResult& result,
                      const WalkSettings& walk, std::span<const WalkResult> replicas,
                      const ScanSettings& settings) {
  const LimitsMet met = limits_met(replicas, walk);
  const std::string missed = missed_target(result, met, walk, settings);
  CurvePoint p = point_of(d.distance, method, result, missed, met.time, settings);
  // On the trial function's own row, a warning: DMC's energy does not
  // depend on the parameters. A fallback to h2qmc's own function, which
  // DMC walks with too, is said on both.
  if (d.optimisation && (method == CurveMethod::vmc || d.optimisation->fell_back))
    p.note = joined(p.note, optimisation_note(*d.optimisation));
  p.trial = d.trial;
  p.trial_parameters = d.trial_parameters;
  p.time_step = program_eV_of_hartree(walk.time_step);
  p.walkers = walk.walkers;
  for (const WalkResult& replica : replicas) {
    p.steps += replica.steps;
    p.equilibration_steps = replica.equilibration_steps;
  }
  return p;
}

// Where a distance stands in the settings' (results of some distances only
// may come, as a run goes).
std::size_t distance_index(const ScanSettings& s, double distance) {
  return std::size_t(std::find(s.distances.begin(), s.distances.end(), distance) -
                     s.distances.begin());
}

// The DMC settings a distance's time step walked with; the scan's for a
// distance it does not list.
WalkSettings diffusion_of(const ScanSettings& s, std::size_t index, std::size_t time_step,
                          TrialFamily walks_with) {
  if (index < s.distances.size())
    return diffusion_at(s, index, time_step, walks_with);
  return s.extrapolation.empty() ? s.task.diffusion : s.extrapolation[time_step];
}

std::vector<WalkResult> walks(const DistanceResult& d, CurveMethod method) {
  std::vector<WalkResult> w;
  for (const TaskResult& task : d.replicas)
    w.push_back(method == CurveMethod::vmc ? *task.vmc : *task.dmc);
  return w;
}

// The time steps' points, then the line's at tau = 0: steps and
// equilibration as all the time steps' together.
void extrapolation_points(const DistanceResult& d, std::size_t index, const ScanSettings& settings,
                          std::vector<CurvePoint>& points) {
  CurvePoint zero =
      point_of(d.distance, CurveMethod::dmc0, d.zero_time_step->dmc, "", false, settings);
  zero.trial = d.trial;
  zero.trial_parameters = d.trial_parameters;
  zero.walkers = settings.task.diffusion.walkers;
  zero.time_step = 0;
  for (std::size_t t = 0; t < d.time_steps.size(); ++t) {
    const TimeStepResult& step = d.time_steps[t];
    points.push_back(walk_point(d, CurveMethod::dmc, step.dmc,
                                diffusion_of(settings, index, t, d.trial), step.replicas,
                                settings));
    zero.steps += points.back().steps;
    zero.equilibration_steps += points.back().equilibration_steps;
  }
  points.push_back(std::move(zero));
}

} // namespace

std::vector<CurvePoint> rows_of(const std::vector<DistanceResult>& results,
                                const ScanSettings& settings) {
  std::vector<CurvePoint> points;
  for (const DistanceResult& d : results) {
    if (!d.complete)
      continue;
    const std::size_t index = distance_index(settings, d.distance);
    if (d.vmc)
      points.push_back(walk_point(d, CurveMethod::vmc, *d.vmc, settings.task.variational,
                                  walks(d, CurveMethod::vmc), settings));
    if (d.zero_time_step)
      extrapolation_points(d, index, settings, points);
    else if (d.dmc)
      points.push_back(walk_point(d, CurveMethod::dmc, *d.dmc,
                                  diffusion_of(settings, index, 0, d.trial),
                                  walks(d, CurveMethod::dmc), settings));
  }
  return points;
}
