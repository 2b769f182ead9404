/*
 * Orders the waiting tasks by negated cost, and turns each task's single prerequisite into lists
 * of dependents.
 */
#include "tasks/task_queue.h"

#include <cmath>

void TaskQueue::push(std::size_t task, double cost) {
  // NaN would break the set's ordering, so it is replaced before insertion.
  queued_.insert({std::isnan(cost) ? 0.0 : -cost, task});
}

std::size_t TaskQueue::pop() {
  const std::size_t task = queued_.begin()->second;
  queued_.erase(queued_.begin());
  return task;
}

std::vector<std::vector<std::size_t>> waiting_for(const TaskWaits& waits, std::size_t tasks) {
  std::vector<std::vector<std::size_t>> waiting(tasks);
  for (std::size_t i = 0; i < waits.size() && i < tasks; ++i)
    if (waits[i])
      waiting.at(*waits[i]).push_back(i);
  return waiting;
}
