// Threads of this process that run the tasks they are given, one at a time
// each, the costliest given taken first (task_queue.h). The thread that owns the pool gives
// the tasks, collects those that ended and reads the progress of all; the
// thread executor and each rank of the MPI executor are made of one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "tasks/executor.h"
#include "tasks/task_queue.h"
#include "walk/walk_control.h"

class TaskPool {
public:
  // tasks and hooks outlive the pool; hooks.cancel and hooks.deadline go
  // to each task as it starts, hooks.run runs it (run_task when empty).
  TaskPool(std::span<const TaskDefinition> tasks, const ExecutorHooks& hooks, int threads);
  // Drops the tasks not yet started and waits for the running ones.
  ~TaskPool();

  void give(std::size_t task, double cost = 0) { give({{task, cost}}); }
  // Several at once, so that the costliest of them is the first taken.
  void give(const std::vector<std::pair<std::size_t, double>>& tasks);
  // Threads with no task running and none waiting for them.
  int idle() const;
  // Waits at most `wait` for a task to end; the tasks that ended since the
  // last call, in the order they ended.
  std::vector<std::size_t> collect(std::chrono::milliseconds wait);
  // A collected task's result.
  const TaskResult& result(std::size_t task) const { return slots_[task]->result; }
  // done: collected.
  TaskProgress progress(std::size_t task) const;

private:
  struct Slot {
    WalkProgress progress;
    TaskResult result;
    bool collected = false; //!< the owner's alone
  };
  void work();

  std::span<const TaskDefinition> tasks_;
  const ExecutorHooks& hooks_;
  int threads_;
  std::vector<std::unique_ptr<Slot>> slots_;
  mutable std::mutex mutex_;
  std::condition_variable given_, ended_;
  TaskQueue waiting_;                   //!< guarded by mutex_
  std::deque<std::size_t> ended_tasks_; //!< guarded by mutex_
  int running_ = 0;                     //!< guarded by mutex_
  bool closing_ = false;                //!< guarded by mutex_
  std::vector<std::jthread> pool_;      //!< last: joined first
};
