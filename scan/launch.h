// How this process takes part in a scan: as the whole job, on threads, or,
// built with MPI and started by an MPI launcher (mpirun, srun), as one
// rank of a job whose ranks share the tasks. Rank 0 alone writes the
// table, the CSV file, the plot and the progress. A rank's threads default
// to its share of the processors it may run on (scan/resources.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checkpoint/settings_parts.h"
#include "tasks/executor.h"

// Why a process cannot go on, and the exit status it ends with.
struct LaunchFailure {
  int status = 1;
  std::string message; //!< one line, without its end
};

class Launch {
public:
  // Starts MPI when built with it and an MPI launcher started this process.
  Launch(int& argc, char**& argv);
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  bool writes_output() const { return rank_ == 0; }
  int rank() const { return rank_; }
  int ranks() const { return ranks_; }
  bool in_mpi_job() const { return in_mpi_job_; } //!< started by an MPI launcher

  // On every rank alike: the first part in which a rank's settings differ
  // from rank 0's, as the line that ends the job (status 2), for the
  // lowest rank that differs; nothing where all run the same scan.
  std::optional<LaunchFailure> first_difference(const std::vector<SettingsPart>& parts) const;

  // threads on each rank; silence_limit: how long a rank of an MPI job may
  // go unheard before the job is ended [s].
  std::unique_ptr<TaskExecutor> executor(int threads, double silence_limit) const;

  // The failure of the lowest rank that has one, on every rank, so that
  // every rank ends alike.
  std::optional<LaunchFailure> first_failure(const std::optional<LaunchFailure>& failure) const;
  // The highest of the ranks' exit statuses, on every rank once rank 0 has
  // asked for it: a rank that ended first with a status of its own would
  // have the launcher end the job before rank 0 had written.
  int agreed_status(int status) const;
  // Whether every rank is ok, on every rank.
  bool all(bool ok) const {
    return !first_failure(ok ? std::nullopt : std::optional(LaunchFailure{}));
  }

private:
  struct Session;
  std::unique_ptr<Session> session_;
  int rank_ = 0;
  int ranks_ = 1;
  bool in_mpi_job_ = false;
};
