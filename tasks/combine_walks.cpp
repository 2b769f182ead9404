#include <cmath>

#include "stats/running_moments.h"
#include "tasks/results.h"

namespace {

template <class Of> ReplicaMean replica_mean(const std::vector<WalkResult>& walks, Of of) {
  RunningMoments moments;
  for (const WalkResult& w : walks)
    moments.add(of(w));
  return {moments.mean(), std::sqrt(moments.variance_of_mean())};
}

// Each name of the first replica's further estimates, over every replica
// (a replica without it counts as not finite).
std::vector<CombinedNamedEstimate> combine_named(const std::vector<WalkResult>& replicas) {
  std::vector<CombinedNamedEstimate> combined;
  for (const NamedEstimate& first : replicas.front().estimates) {
    std::vector<Estimate> each;
    bool series = true;
    for (const WalkResult& w : replicas) {
      const Estimate* e = w.find(first.name);
      each.push_back(e ? *e : Estimate{});
      series = series && std::isfinite(each.back().error);
    }
    CombinedNamedEstimate c{first.name, series, {}, {}};
    if (series) {
      c.combined = combine_replicas(each);
    } else {
      RunningMoments moments;
      for (const Estimate& e : each)
        moments.add(e.mean);
      c.value = {moments.mean(), std::sqrt(moments.variance_of_mean())};
    }
    combined.push_back(std::move(c));
  }
  return combined;
}

} // namespace

std::string distrust_of(const CombinedWalkResult& r) {
  if (r.failed)
    return r.note.empty() ? "failed" : r.note;
  if (!r.energy.reliable)
    return r.energy.note.empty() ? "error not reliable" : r.energy.note;
  return {};
}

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
    c.distrust = distrust_of(c);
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
  c.estimates = combine_named(replicas);
  c.distrust = distrust_of(c);
  return c;
}
