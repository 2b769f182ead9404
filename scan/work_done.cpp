/*
 * Keeps a per-distance tally from progress reports and words the summary's lines about resuming.
 */
#include "scan/work_done.h"

#include <algorithm>

#include <fmt/format.h>

void WorkDone::update(std::span<const DistanceProgress> progress) {
  done_.resize(progress.size(), 0);
  for (std::size_t d = 0; d < progress.size(); ++d)
    done_[d] = std::max(done_[d], progress[d].walker_steps_done);
}

std::int64_t WorkDone::walker_steps(std::int64_t finished, std::int64_t taken_up) const {
  std::int64_t reported = 0;
  for (std::int64_t d : done_)
    reported += d;
  // With 5 finished, 8 reported and 3 taken up this gives 5; a negative difference becomes 0.
  return std::max<std::int64_t>(0, std::max(finished, reported) - taken_up);
}

std::string resumed_text(std::int64_t taken_up, const std::string& folder) {
  if (taken_up <= 0)
    return {};
  return fmt::format("and {:.3g} walker-steps resumed from {} (an earlier run's)\n",
                     double(taken_up), folder);
}

std::string resume_hint(const std::string& folder) {
  if (folder.empty())
    return {};
  return "the same command resumes the run from " + folder + "\n";
}
