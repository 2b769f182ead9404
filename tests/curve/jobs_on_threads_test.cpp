// Jobs on threads: each job run once whatever the threads (more than the
// jobs, none at all), and none once the stop flag is raised.
#include "curve/jobs_on_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(JobsOnThreads, RunsEachJobOnce) {
  struct Case {
    std::size_t jobs;
    int threads;
  };
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{7, 1}, Case{7, 3}, Case{203, 15}, Case{5, 0}}) {
    std::vector<std::atomic<int>> runs(c.jobs);
    run_jobs_on_threads(c.jobs, c.threads, [&](std::size_t k) { ++runs[k]; });
    for (std::size_t k = 0; k < c.jobs; ++k)
      EXPECT_EQ(runs[k].load(), 1) << c.jobs << " jobs on " << c.threads << ", job " << k;
  }
}

TEST(JobsOnThreads, StartsNoneOnceStopped) {
  const std::atomic<bool> stop{true};
  std::atomic<int> runs{0};
  run_jobs_on_threads(
      50, 4, [&](std::size_t) { ++runs; }, &stop);
  EXPECT_EQ(runs.load(), 0);
}

} // namespace
