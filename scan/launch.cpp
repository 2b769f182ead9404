#include "scan/launch.h"

#include "tasks/thread_executor.h"

#ifdef H2QMC_MPI
#include "mpi/mpi_executor.h"
#include "mpi/mpi_session.h"

struct Launch::Session {
  Session(int& argc, char**& argv) : mpi(argc, argv) {}
  MpiSession mpi;
};

Launch::Launch(int& argc, char**& argv) : session_(std::make_unique<Session>(argc, argv)) {
  rank_ = session_->mpi.rank();
  ranks_ = session_->mpi.size();
}

std::unique_ptr<TaskExecutor> Launch::executor(int threads, double silence_limit) const {
  if (!session_->mpi.started())
    return std::make_unique<ThreadExecutor>(threads);
  return std::make_unique<MpiExecutor>(session_->mpi, threads,
                                       std::chrono::duration<double>(silence_limit));
}

int Launch::agreed_status(int status) const {
  return session_->mpi.highest(status);
}

std::optional<LaunchFailure>
Launch::first_failure(const std::optional<LaunchFailure>& failure) const {
  std::optional<RankFailure> mine;
  if (failure)
    mine = RankFailure{failure->status, failure->message};
  const std::optional<RankFailure> first = session_->mpi.first_failure(mine);
  if (!first)
    return std::nullopt;
  return LaunchFailure{first->status, first->message};
}

#else

struct Launch::Session {};

Launch::Launch(int&, char**&) {}

std::unique_ptr<TaskExecutor> Launch::executor(int threads, double) const {
  return std::make_unique<ThreadExecutor>(threads);
}

int Launch::agreed_status(int status) const {
  return status;
}

std::optional<LaunchFailure>
Launch::first_failure(const std::optional<LaunchFailure>& failure) const {
  return failure;
}

#endif

Launch::~Launch() = default;
