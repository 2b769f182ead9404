#include "scan/rows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "reference/exact_curve.h"
#include "scan/trial_report.h"
#include "tasks/walk_defaults.h"

namespace {

// The first thing that makes a row untrustworthy, for its note.
std::string distrust(const CombinedWalkResult& r) {
  if (r.failed)
    return r.note.empty() ? "failed" : r.note;
  if (!r.energy.reliable)
    return r.energy.note.empty() ? "error not reliable" : r.energy.note;
  return {};
}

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
                  : fmt::format("the replicas combined to {:.4g} eV", combined.energy.error);
  return fmt::format("target {:.3g} eV not reached: {}", target, why);
}

std::string joined(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

// A row's trust and note: missed says what kept its error above the
// target, if anything did; a time limit that stopped a walk is a warning.
Row row_of(double distance, MethodName method, const CombinedWalkResult& result,
           const std::string& missed, bool time_limited) {
  Row row;
  row.distance = distance;
  row.method = method;
  row.result = result;
  row.exact = exact_energy_eV(distance);
  const std::string untrusted = distrust(row.result);
  row.trusted = untrusted.empty();
  row.target_missed = !missed.empty();
  row.note = joined(untrusted, missed);
  if (row.trusted && time_limited && !row.target_missed)
    row.note = joined(row.note, "stopped at the time limit");
  return row;
}

Row walk_row(const DistanceResult& d, MethodName method, const CombinedWalkResult& result,
             const WalkSettings& walk, std::span<const WalkResult> replicas,
             const ScanSettings& settings) {
  const LimitsMet met = limits_met(replicas, walk);
  const std::string missed = missed_target(result, met, walk, settings);
  Row row = row_of(d.distance, method, result, missed, met.time);
  // On the trial function's own row, a warning: DMC's energy does not
  // depend on the parameters. A fallback to h2qmc's own function, which
  // DMC walks with too, is said on both.
  if (d.optimisation && (method == MethodName::vmc || d.optimisation->fell_back))
    row.note = joined(row.note, optimisation_note(*d.optimisation));
  row.trial = d.trial;
  row.trial_parameters = d.trial_parameters;
  row.time_step = walk.time_step;
  row.walkers = walk.walkers;
  for (const WalkResult& replica : replicas) {
    row.steps += replica.steps;
    row.equilibration_steps = replica.equilibration_steps;
  }
  return row;
}

std::vector<WalkResult> walks(const DistanceResult& d, MethodName method) {
  std::vector<WalkResult> w;
  for (const TaskResult& task : d.replicas)
    w.push_back(method == MethodName::vmc ? *task.vmc : *task.dmc);
  return w;
}

// The time steps' rows, then the line's at tau = 0: steps and
// equilibration as all the time steps' together.
void extrapolation_rows(const DistanceResult& d, const ScanSettings& settings,
                        std::vector<Row>& rows) {
  Row zero = row_of(d.distance, MethodName::dmc0, d.zero_time_step->dmc, "", false);
  zero.trial = d.trial;
  zero.trial_parameters = d.trial_parameters;
  zero.walkers = settings.task.diffusion.walkers;
  for (std::size_t t = 0; t < d.time_steps.size(); ++t) {
    const TimeStepResult& step = d.time_steps[t];
    rows.push_back(
        walk_row(d, MethodName::dmc, step.dmc, settings.extrapolation[t], step.replicas, settings));
    zero.steps += rows.back().steps;
    zero.equilibration_steps += rows.back().equilibration_steps;
  }
  rows.push_back(std::move(zero));
}

} // namespace

std::vector<Row> rows_of(const std::vector<DistanceResult>& results, const ScanSettings& settings) {
  std::vector<Row> rows;
  for (const DistanceResult& d : results) {
    if (!d.complete)
      continue;
    if (d.vmc)
      rows.push_back(walk_row(d, MethodName::vmc, *d.vmc, settings.task.variational,
                              walks(d, MethodName::vmc), settings));
    if (d.zero_time_step)
      extrapolation_rows(d, settings, rows);
    else if (d.dmc)
      rows.push_back(walk_row(d, MethodName::dmc, *d.dmc, settings.task.diffusion,
                              walks(d, MethodName::dmc), settings));
  }
  return rows;
}

std::vector<Row> best_rows(std::span<const Row> rows) {
  std::vector<Row> best;
  for (const Row& row : rows) {
    const bool extrapolated = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
      return r.method == MethodName::dmc0 && r.distance == row.distance;
    });
    if (row.method == MethodName::vmc || (row.method == MethodName::dmc && !extrapolated))
      best.push_back(row);
    else if (row.method == MethodName::dmc0) {
      best.push_back(row);
      best.back().method = MethodName::dmc;
    }
  }
  return best;
}

const char* method_text(MethodName method) {
  switch (method) {
  case MethodName::vmc:
    return "vmc";
  case MethodName::dmc:
    return "dmc";
  case MethodName::dmc0:
    return "dmc0";
  }
  return "";
}

std::optional<MethodName> method_named(std::string_view text) {
  for (MethodName method : {MethodName::vmc, MethodName::dmc, MethodName::dmc0})
    if (text == method_text(method))
      return method;
  return std::nullopt;
}

std::optional<double> deviation_in_sigma(const Row& row) {
  if (!row.exact || !(row.result.energy.error > 0))
    return std::nullopt;
  return (row.result.energy.mean - *row.exact) / row.result.energy.error;
}
