// This process's part in an MPI job: MPI started with it when an MPI
// launcher started it (mpirun, mpiexec, srun set the environment that says
// so) and finished with it; its rank and the job's size; and the few steps
// all ranks take together before and after a scan. Started any other way
// the process is a job of one, and MPI is never started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Why a rank cannot go on, and the exit status it ends with.
struct RankFailure {
  int status = 1;
  std::string message;
};

class MpiSession {
public:
  MpiSession(int& argc, char**& argv);
  ~MpiSession();
  MpiSession(const MpiSession&) = delete;
  MpiSession& operator=(const MpiSession&) = delete;

  bool started() const { return started_; }
  int rank() const { return rank_; }
  int size() const { return size_; }

  // The highest of the ranks' values, on every rank.
  int highest(int value) const;
  // The failure of the lowest rank that has one, on every rank.
  std::optional<RankFailure> first_failure(const std::optional<RankFailure>& failure) const;
  // Rank 0's bytes, on every rank: each gives its own.
  std::vector<std::uint8_t> rank_0s(std::vector<std::uint8_t> bytes) const;
  // The sum of the ranks' values, on every rank.
  long long total(long long value) const;

  // How the ranks on this machine share its processors: of those whose
  // processors (affinity masks) overlap this rank's, how many there are,
  // this one among them, and this one's place among them (by rank).
  struct Sharing {
    int ranks = 1;
    int place = 0;
  };
  Sharing processor_sharing() const;

private:
  bool started_ = false;
  int rank_ = 0;
  int size_ = 1;
};

// Whether an MPI launcher started this process.
bool launched_by_mpi();
