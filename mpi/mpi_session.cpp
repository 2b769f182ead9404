#include "mpi/mpi_session.h"

#include <mpi.h>
#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

bool launched_by_mpi() {
  // Open MPI's mpirun; any PMIx launcher (Open MPI's, srun --mpi=pmix);
  // PMI-1 and PMI-2 ones (MPICH's hydra, srun --mpi=pmi2).
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"})
    if (std::getenv(name) != nullptr)
      return true;
  return false;
}

MpiSession::MpiSession(int& argc, char**& argv) {
  if (!launched_by_mpi())
    return;
  // Only the thread that runs the executor calls MPI; the workers compute.
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  started_ = true;
  if (provided < MPI_THREAD_FUNNELED) {
    std::fputs("h2qmc-scan: this MPI cannot be called from one thread among several\n", stderr);
    MPI_Abort(MPI_COMM_WORLD, 1);
  }
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() {
  if (started_)
    MPI_Finalize();
}

int MpiSession::highest(int value) const {
  if (!started_)
    return value;
  int highest = value;
  MPI_Allreduce(&value, &highest, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  return highest;
}

std::optional<RankFailure>
MpiSession::first_failure(const std::optional<RankFailure>& failure) const {
  if (!started_)
    return failure;
  int mine = failure ? rank_ : size_, first = size_;
  MPI_Allreduce(&mine, &first, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  if (first == size_)
    return std::nullopt;
  RankFailure shared = rank_ == first ? *failure : RankFailure{};
  std::int64_t length = std::int64_t(shared.message.size());
  MPI_Bcast(&shared.status, 1, MPI_INT, first, MPI_COMM_WORLD);
  MPI_Bcast(&length, 1, MPI_INT64_T, first, MPI_COMM_WORLD);
  shared.message.resize(std::size_t(length));
  MPI_Bcast(shared.message.data(), int(length), MPI_CHAR, first, MPI_COMM_WORLD);
  return shared;
}

std::vector<std::uint8_t> MpiSession::rank_0s(std::vector<std::uint8_t> bytes) const {
  if (!started_)
    return bytes;
  std::uint64_t size = bytes.size();
  MPI_Bcast(&size, 1, MPI_UINT64_T, 0, MPI_COMM_WORLD);
  bytes.resize(std::size_t(size));
  MPI_Bcast(bytes.data(), int(size), MPI_BYTE, 0, MPI_COMM_WORLD);
  return bytes;
}

long long MpiSession::total(long long value) const {
  if (!started_)
    return value;
  long long sum = 0;
  MPI_Allreduce(&value, &sum, 1, MPI_LONG_LONG, MPI_SUM, MPI_COMM_WORLD);
  return sum;
}

MpiSession::Sharing MpiSession::processor_sharing() const {
  if (!started_)
    return {};
  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof mine, &mine) != 0)
    CPU_ZERO(&mine);
  MPI_Comm node;
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &node);
  int ranks = 1, rank = 0;
  MPI_Comm_size(node, &ranks);
  MPI_Comm_rank(node, &rank);
  std::vector<cpu_set_t> masks(static_cast<std::size_t>(ranks));
  MPI_Allgather(&mine, sizeof mine, MPI_BYTE, masks.data(), sizeof mine, MPI_BYTE, node);
  MPI_Comm_free(&node);
  Sharing sharing{0, 0};
  for (int r = 0; r < ranks; ++r) {
    cpu_set_t both;
    CPU_AND(&both, &mine, &masks[std::size_t(r)]);
    if (CPU_COUNT(&both) > 0 || r == rank) {
      sharing.place += r < rank ? 1 : 0;
      ++sharing.ranks;
    }
  }
  return sharing;
}
