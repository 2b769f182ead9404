// The tasks over the ranks of an MPI job, each rank a pool of threads.
// Rank 0 hands the tasks out as they are free to start, the costliest
// first (executor.h), a task at a time to whichever rank has a thread
// free, since distances differ in cost (by 8 across the default grid),
// each with its definition as rank 0's finished hook completed it; it
// runs tasks itself, and it alone calls the finished, progress and cost
// hooks, the others sending it their results and progress. A task runs as
// it would on one machine: its streams are keyed by its indices, never by
// its rank.
//
// A cancel on any rank stops every rank's tasks. A rank not heard from for
// the silence limit (a hang, or a death the launcher did not end the job
// for) ends the job with a line saying so, never a wait without end.
#pragma once

#include <chrono>

#include "mpi/mpi_session.h"
#include "tasks/executor.h"

class MpiExecutor final : public TaskExecutor {
public:
  // How often each rank tells the others that it lives: rank 0 every rank,
  // the others rank 0, with their progress.
  static constexpr auto report_interval = std::chrono::milliseconds(200);

  // session: started, outlives the executor; threads: on this rank. On
  // every rank at once (it sums the ranks' threads).
  MpiExecutor(const MpiSession& session, int threads, std::chrono::duration<double> silence_limit);
  // On every rank with the same tasks; the hooks' finished, progress and
  // cost are called on rank 0 only.
  void run(std::span<const TaskDefinition> tasks, const TaskWaits& waits,
           const ExecutorHooks& hooks) override;
  int workers(std::size_t tasks) const override;

private:
  const MpiSession& session_;
  int threads_;
  long long all_threads_; //!< over the ranks, which may have other numbers
  std::chrono::duration<double> silence_limit_;
};
