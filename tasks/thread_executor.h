// The tasks on a pool of threads of this process, taken in list order.
#pragma once

#include "tasks/executor.h"

class ThreadExecutor final : public TaskExecutor {
public:
  explicit ThreadExecutor(int threads) : threads_(threads) {}
  void run(std::span<const TaskDefinition> tasks, const ExecutorHooks& hooks) override;
  int workers(std::size_t tasks) const override;

private:
  int threads_;
};
