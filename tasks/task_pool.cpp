/*
 * Runs tasks on a fixed set of threads that sleep until the owner gives them work. A task's index
 * passes from the waiting queue to a worker and then to the list of ended tasks, both guarded by
 * one mutex, while its result and progress stay in a slot of its own. The owner must collect a
 * task before reading its result.
 */
#include "tasks/task_pool.h"

#include "tasks/task.h"

TaskPool::TaskPool(std::span<const TaskDefinition> tasks, const ExecutorHooks& hooks, int threads)
    : tasks_(tasks), hooks_(hooks), threads_(threads) {
  // Each slot is allocated separately, so its address stays fixed while a walk writes progress
  // through a pointer to it.
  for (std::size_t i = 0; i < tasks.size(); ++i)
    slots_.push_back(std::make_unique<Slot>());
  for (int t = 0; t < threads; ++t)
    pool_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    waiting_.clear();
  }
  given_.notify_all();
  // Joins the threads, so running tasks finish while the mutex and slots still exist.
  pool_.clear();
}

void TaskPool::give(const std::vector<std::pair<std::size_t, double>>& tasks) {
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [task, cost] : tasks)
      waiting_.push(task, cost);
  }
  for (std::size_t i = 0; i < tasks.size(); ++i)
    given_.notify_one();
}

int TaskPool::idle() const {
  const std::lock_guard lock(mutex_);
  // Negative when more tasks wait than there are threads free.
  return threads_ - running_ - int(waiting_.size());
}

void TaskPool::work() {
  for (;;) {
    std::size_t i;
    {
      std::unique_lock lock(mutex_);
      given_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
      if (waiting_.empty())
        return;
      i = waiting_.pop();
      ++running_;
    }
    // Runs without the lock; the slot's result is this thread's until the index enters
    // ended_tasks_ under the mutex.
    Slot& slot = *slots_[i];
    WalkControl control{hooks_.cancel, std::nullopt, &slot.progress};
    if (hooks_.deadline)
      control.deadline = hooks_.deadline(tasks_[i]);
    slot.result = hooks_.run ? hooks_.run(tasks_[i], control) : run_task(tasks_[i], control);
    {
      const std::lock_guard lock(mutex_);
      --running_;
      ended_tasks_.push_back(i);
    }
    ended_.notify_all();
  }
}

std::vector<std::size_t> TaskPool::collect(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // On a timeout the returned list is empty.
  ended_.wait_for(lock, wait, [&] { return !ended_tasks_.empty(); });
  std::vector<std::size_t> ended(ended_tasks_.begin(), ended_tasks_.end());
  ended_tasks_.clear();
  for (std::size_t i : ended)
    slots_[i]->collected = true;
  return ended;
}

TaskProgress TaskPool::progress(std::size_t task) const {
  const Slot& slot = *slots_[task];
  return {slot.progress.walker_steps.load(std::memory_order_relaxed),
          slot.progress.energy_error.load(std::memory_order_relaxed), slot.collected,
          slot.progress.in_dmc.load(std::memory_order_relaxed)};
}
