// The tasks on a pool of threads of this process: each task given to the
// pool once it is free to start, the pool's threads taking the costliest
// first (executor.h).
#pragma once

#include "tasks/executor.h"

class ThreadExecutor final : public TaskExecutor {
public:
  explicit ThreadExecutor(int threads) : threads_(threads) {}
  void run(std::span<const TaskDefinition> tasks, const TaskWaits& waits,
           const ExecutorHooks& hooks) override;
  int workers(std::size_t tasks) const override;

private:
  int threads_;
};
