#include <cmath>

#include "qmc/results.h"

namespace {

template <class Of> ReplicaMean replica_mean(const std::vector<WalkResult>& walks, Of of) {
  ReplicaMean m;
  const double n = double(walks.size());
  double sum = 0, squares = 0;
  for (const WalkResult& w : walks)
    sum += of(w);
  m.mean = sum / n;
  for (const WalkResult& w : walks)
    squares += (of(w) - m.mean) * (of(w) - m.mean);
  if (walks.size() > 1)
    m.error = std::sqrt(squares / (n * (n - 1)));
  return m;
}

} // namespace

CombinedWalkResult combine_walks(const std::vector<WalkResult>& replicas) {
  CombinedWalkResult c;
  std::vector<Estimate> energies;
  for (const WalkResult& w : replicas) {
    energies.push_back(w.energy);
    c.walker_steps += w.walker_steps;
    c.nonfinite_walker_steps += w.nonfinite_walker_steps;
    if (w.failed && !c.failed) {
      c.failed = true;
      c.note = w.note;
    } else if (c.note.empty() && !w.note.empty()) {
      c.note = w.note;
    }
  }
  if (replicas.empty()) {
    c.failed = true;
    c.note = "no replicas";
    return c;
  }
  c.energy = combine_replicas(energies);
  c.variance = replica_mean(replicas, [](const WalkResult& w) { return w.variance; });
  c.acceptance = replica_mean(replicas, [](const WalkResult& w) { return w.acceptance; });
  c.effective_time_step =
      replica_mean(replicas, [](const WalkResult& w) { return w.effective_time_step; });
  c.autocorrelation_time = replica_mean(replicas, [](const WalkResult& w) {
                             return w.energy.autocorrelation_time;
                           }).mean;
  return c;
}
