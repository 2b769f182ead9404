#include "tasks/thread_executor.h"

#include <algorithm>

#include "tasks/task_pool.h"
#include "tasks/task_queue.h"

namespace {

constexpr auto progress_interval = std::chrono::milliseconds(200);

} // namespace

int ThreadExecutor::workers(std::size_t tasks) const {
  return int(std::max<std::size_t>(1, std::min<std::size_t>(std::size_t(threads_), tasks)));
}

void ThreadExecutor::run(std::span<const TaskDefinition> tasks, const TaskWaits& waits,
                         const ExecutorHooks& hooks) {
  const std::vector<std::vector<std::size_t>> waiting = waiting_for(waits, tasks.size());
  // A task that others wait for never runs beside them.
  const auto waited_for =
      std::count_if(waiting.begin(), waiting.end(), [](const auto& w) { return !w.empty(); });
  TaskPool pool(tasks, hooks, workers(tasks.size() - std::size_t(waited_for)));
  // The pool holds every task free to start, so that its threads never wait
  // for this one, which may be writing a file in a finished hook.
  const auto give = [&](const auto& free) {
    std::vector<std::pair<std::size_t, double>> given;
    for (std::size_t i : free)
      given.push_back({i, hooks.cost ? hooks.cost(tasks[i]) : 0});
    pool.give(given);
  };
  std::vector<std::size_t> at_start;
  for (std::size_t i = 0; i < tasks.size(); ++i)
    if (free_at_start(waits, i))
      at_start.push_back(i);
  give(at_start);
  std::vector<TaskProgress> progress(tasks.size());
  for (std::size_t handed_back = 0; handed_back < tasks.size();) {
    const std::vector<std::size_t> ended = pool.collect(progress_interval);
    for (std::size_t i = 0; i < tasks.size(); ++i)
      progress[i] = pool.progress(i);
    for (std::size_t i : ended) {
      if (hooks.finished)
        hooks.finished(i, pool.result(i));
      ++handed_back;
      give(waiting[i]);
    }
    if (hooks.progress)
      hooks.progress(progress);
  }
}
