// The tasks of a run that are free to start, in the order workers take
// them: the costliest first, ties in list order. And which tasks wait for
// each one (executor.h), so that its end can free them.
#pragma once

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "tasks/executor.h"

class TaskQueue {
public:
  // A cost that is not a number counts as 0.
  void push(std::size_t task, double cost);
  // The first of them, taken out; the queue must not be empty.
  std::size_t pop();
  bool empty() const { return queued_.empty(); }
  std::size_t size() const { return queued_.size(); }
  void clear() { queued_.clear(); }

private:
  std::set<std::pair<double, std::size_t>> queued_; //!< (-cost, task): the first is taken first
};

// By task, the tasks that wait for it, in list order.
std::vector<std::vector<std::size_t>> waiting_for(const TaskWaits& waits, std::size_t tasks);

// Whether a task waits for none.
inline bool free_at_start(const TaskWaits& waits, std::size_t task) {
  return task >= waits.size() || !waits[task];
}
