#include "scan/launch.h"

#include "io/byte_archive.h"
#include "scan/defaults.h"
#include "scan/exit_status.h"
#include "scan/resources.h"
#include "tasks/thread_executor.h"

#ifdef H2QMC_MPI
#include "mpi/mpi_executor.h"
#include "mpi/mpi_session.h"

static_assert(least_rank_timeout * 1000 >= 5 * MpiExecutor::report_interval.count(),
              "--rank-timeout's least value must outlast several reports");

struct Launch::Session {
  Session(int& argc, char**& argv) : mpi(argc, argv) {}
  MpiSession mpi;
};

Launch::Launch(int& argc, char**& argv) : session_(std::make_unique<Session>(argc, argv)) {
  rank_ = session_->mpi.rank();
  ranks_ = session_->mpi.size();
  in_mpi_job_ = session_->mpi.started();
  const MpiSession::Sharing sharing = session_->mpi.processor_sharing();
  share_processors(sharing.ranks, sharing.place);
}

std::optional<LaunchFailure>
Launch::first_difference(const std::vector<SettingsPart>& parts) const {
  std::vector<std::vector<std::uint8_t>> mine;
  for (const SettingsPart& part : parts)
    mine.push_back(part.bytes);
  const std::vector<std::uint8_t> bytes = session_->mpi.rank_0s(bytes_of(mine));
  std::vector<std::vector<std::uint8_t>> rank_0s;
  ByteReader reader(bytes, format_version);
  reader(rank_0s);
  std::optional<LaunchFailure> differs;
  for (std::size_t k = 0; k < parts.size() && !differs; ++k)
    if (k >= rank_0s.size() || rank_0s[k] != mine[k])
      differs = LaunchFailure{status_bad_option,
                              "rank " + std::to_string(rank_) + " differs from rank 0 in its " +
                                  parts[k].name + ": give every rank the same settings"};
  return first_failure(differs);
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

std::optional<LaunchFailure> Launch::first_difference(const std::vector<SettingsPart>&) const {
  return std::nullopt;
}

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
