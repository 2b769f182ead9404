#include "tasks/thread_executor.h"

#include <algorithm>

#include "tasks/task_pool.h"

namespace {

constexpr auto progress_interval = std::chrono::milliseconds(200);

} // namespace

int ThreadExecutor::workers(std::size_t tasks) const {
  return int(std::max<std::size_t>(1, std::min<std::size_t>(std::size_t(threads_), tasks)));
}

void ThreadExecutor::run(std::span<const TaskDefinition> tasks, const ExecutorHooks& hooks) {
  TaskPool pool(tasks, hooks, workers(tasks.size()));
  for (std::size_t i = 0; i < tasks.size(); ++i)
    pool.give(i);
  std::vector<TaskProgress> progress(tasks.size());
  for (std::size_t handed_back = 0; handed_back < tasks.size();) {
    const std::vector<std::size_t> ended = pool.collect(progress_interval);
    for (std::size_t i = 0; i < tasks.size(); ++i)
      progress[i] = pool.progress(i);
    for (std::size_t i : ended) {
      if (hooks.finished)
        hooks.finished(i, pool.result(i));
      ++handed_back;
    }
    if (hooks.progress)
      hooks.progress(progress);
  }
}
