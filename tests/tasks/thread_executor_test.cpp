// The thread executor's order: of the tasks free to start the costliest
// first, ties in list order; a task that waits for another starts only
// after that one's finished hook, and runs the definition the hook
// completed; every task handed back once, on one thread or many.
#include "tasks/thread_executor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

// Tasks told apart by their seed; the run hook records what it was given.
struct Recorded {
  std::mutex mutex;
  std::vector<std::uint32_t> started;
};

std::vector<TaskDefinition> seeded(std::size_t count) {
  std::vector<TaskDefinition> tasks(count);
  for (std::size_t i = 0; i < count; ++i)
    tasks[i].seed = std::uint32_t(i);
  return tasks;
}

ExecutorHooks recording(Recorded& r, const std::vector<double>& costs) {
  ExecutorHooks hooks;
  hooks.cost = [costs](const TaskDefinition& t) { return costs[t.seed % 100]; };
  hooks.run = [&r](const TaskDefinition& t, const WalkControl&) {
    const std::lock_guard lock(r.mutex);
    r.started.push_back(t.seed);
    return TaskResult{};
  };
  return hooks;
}

TEST(ThreadExecutor, OnOneThreadTakesTheCostliestFirstTiesInListOrder) {
  const std::vector<double> costs = {1, 5, 2, 5, std::nan(""), 9};
  Recorded r;
  ThreadExecutor(1).run(seeded(costs.size()), {}, recording(r, costs));
  // Not a number counts as nothing.
  EXPECT_EQ(r.started, (std::vector<std::uint32_t>{5, 1, 3, 2, 0, 4}));
}

// Task 0 is cheap and the others wait for it; its finished hook gives each
// a seed of its own, which the run must see.
TEST(ThreadExecutor, AWaitingTaskRunsTheDefinitionItsPrerequisiteCompleted) {
  for (int threads : {1, 4}) {
    std::vector<TaskDefinition> tasks = seeded(6);
    const std::vector<double> costs = {0, 3, 1, 2, 9, 9};
    TaskWaits waits = {std::nullopt, 0, 0, 0, std::nullopt, std::nullopt};
    Recorded r;
    ExecutorHooks hooks = recording(r, costs);
    std::vector<std::size_t> handed_back;
    hooks.finished = [&](std::size_t i, const TaskResult&) {
      handed_back.push_back(i);
      if (i == 0) {
        const std::lock_guard lock(r.mutex);
        EXPECT_EQ(std::count_if(r.started.begin(), r.started.end(),
                                [](std::uint32_t s) { return s >= 100; }),
                  0);
        for (std::size_t j = 1; j <= 3; ++j)
          tasks[j].seed += 100;
      }
    };
    ThreadExecutor(threads).run(tasks, waits, hooks);
    std::sort(handed_back.begin(), handed_back.end());
    EXPECT_EQ(handed_back, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << threads;
    std::vector<std::uint32_t> seen = r.started;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 4, 5, 101, 102, 103})) << threads;
    // On one thread the free ones by cost, then the waiting ones by theirs.
    if (threads == 1) {
      EXPECT_EQ(r.started, (std::vector<std::uint32_t>{4, 5, 0, 101, 103, 102}));
    }
  }
}

} // namespace
