// h2qmc-task-times: each task of h2qmc-scan's default run, run one after
// another on one thread and timed, and how long the run's two stages (the
// optimisations, then the walks, each handed out in the scan's order to
// the first free thread) would take on 1 to 15 threads with those times:
// what the tasks alone allow the thread scaling to be, whatever else
// runs on the machine. Prints each stage's total and longest task, then
// the span and share a thread of each count of threads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <queue>
#include <vector>

#include "scan/defaults.h"
#include "scan/scan_settings.h"
#include "tasks/task.h"

namespace {

double seconds_of(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The end of the last of the tasks, in order, each to the first free thread.
double span(const std::vector<double>& tasks, int threads) {
  std::priority_queue<double, std::vector<double>, std::greater<double>> free;
  for (int i = 0; i < threads; ++i)
    free.push(0.0);
  double end = 0;
  for (double t : tasks) {
    const double start = free.top();
    free.pop();
    free.push(start + t);
    end = std::max(end, start + t);
  }
  return end;
}

double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return s;
}

} // namespace

int main() {
  ScanOptions options = default_options();
  options.threads = 1;
  const ScanSettings s = scan_settings(options);
  std::vector<double> optimisations, walks;
  std::vector<TrialChoice> trials;
  for (const TaskDefinition& task : optimisation_tasks(s)) {
    TaskResult result;
    optimisations.push_back(seconds_of([&] { result = run_task(task, {}); }));
    trials.push_back(walk_trial(s, *result.optimisation));
  }
  const std::vector<TaskDefinition> tasks = scan_tasks(s, trials);
  for (const TaskDefinition& task : tasks)
    walks.push_back(seconds_of([&] { run_task(task, {}); }));
  const auto longest = std::max_element(walks.begin(), walks.end());
  std::printf("optimisations: %zu tasks, %.3f s, the longest %.3f s\n", optimisations.size(),
              sum(optimisations), *std::max_element(optimisations.begin(), optimisations.end()));
  std::printf("walks: %zu tasks, %.3f s, the longest %.3f s (at %.2f A)\n", walks.size(),
              sum(walks), *longest, tasks[std::size_t(longest - walks.begin())].distance);
  const double total = sum(optimisations) + sum(walks);
  for (int threads : {1, 2, 4, 8, 15}) {
    const double t = span(optimisations, threads) + span(walks, threads);
    std::printf("%2d threads: %.3f s, %.2f a thread\n", threads, t, total / t / threads);
  }
}
