#include "scan/rows.h"

#include "reference/exact_curve.h"

namespace {

// The first thing that makes a row untrustworthy, for its note.
std::string distrust(const CombinedWalkResult& r) {
  if (r.failed)
    return r.note.empty() ? "failed" : r.note;
  if (!r.energy.reliable)
    return r.energy.note.empty() ? "error not reliable" : r.energy.note;
  return {};
}

Row row_of(const DistanceResult& d, MethodName method, const ScanSettings& settings) {
  Row row;
  row.distance = d.distance;
  row.method = method;
  row.result = method == MethodName::vmc ? *d.vmc : *d.dmc;
  row.exact = exact_energy_eV(d.distance);
  const bool vmc = method == MethodName::vmc;
  row.time_step = vmc ? settings.task.variational.time_step : settings.task.diffusion.time_step;
  row.walkers = vmc ? settings.task.variational.walkers : settings.task.diffusion.walkers;
  for (const TaskResult& task : d.replicas) {
    const WalkResult& walk = vmc ? *task.vmc : *task.dmc;
    row.steps += walk.steps;
    row.equilibration_steps = walk.equilibration_steps;
  }
  row.note = distrust(row.result);
  row.trusted = row.note.empty();
  if (row.trusted && !row.result.note.empty())
    row.note = row.result.note; // a warning only
  return row;
}

} // namespace

std::vector<Row> rows_of(const std::vector<DistanceResult>& results, const ScanSettings& settings) {
  std::vector<Row> rows;
  for (const DistanceResult& d : results) {
    if (!d.complete)
      continue;
    if (d.vmc)
      rows.push_back(row_of(d, MethodName::vmc, settings));
    if (d.dmc)
      rows.push_back(row_of(d, MethodName::dmc, settings));
  }
  return rows;
}

std::optional<double> deviation_in_sigma(const Row& row) {
  if (!row.exact || !(row.result.energy.error > 0))
    return std::nullopt;
  return (row.result.energy.mean - *row.exact) / row.result.energy.error;
}
