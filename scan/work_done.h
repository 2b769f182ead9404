// What a run did, for the summary under the table: the walker-steps of
// every distance as its latest progress counts them, its optimisation's
// and each replica's so far, finished or not, so that an interrupted run
// counts its work; less what a checkpoint folder's saved states brought,
// which an earlier run did. And what a run stopped short says of resuming.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tasks/scan.h"

class WorkDone {
public:
  // From each progress report of the scan.
  void update(std::span<const DistanceProgress> progress);

  // This run's own: the finished rows' and optimisations' walker-steps
  // (`finished`), or the progress's where it counts more, less what the
  // saved states brought (`taken_up`).
  std::int64_t walker_steps(std::int64_t finished, std::int64_t taken_up) const;

private:
  std::vector<std::int64_t> done_; //!< per distance, at the latest report
};

// Under the summary of a run that resumed a checkpoint folder's tasks:
// "and 8.1e+07 walker-steps resumed from saved (an earlier run's)".
std::string resumed_text(std::int64_t taken_up, const std::string& folder);

// After the line saying why a run stopped short: that the same command goes
// on from where it stopped, with a checkpoint folder; empty without one.
std::string resume_hint(const std::string& folder);
