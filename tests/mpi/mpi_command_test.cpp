// h2qmc-scan over the ranks of MPI jobs that mpirun starts on this machine:
// the CSV the same bytes for 1, 2 and 3 ranks of 1 and 2 threads as for the
// threads of one process; rank 0 alone writing; a job killed on 3 ranks,
// or ended by a rank's death, resumed on 2 to the same bytes; a rank gone
// silent ending the job with a line saying which; a Ctrl-C to one rank
// stopping all.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/process.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;
using testing_support::run_with_arguments;
using testing_support::Started;
using testing_support::text_of;
using namespace std::chrono_literals;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// Open MPI refuses to start as root without being told it may.
std::vector<std::string> mpirun(int ranks, const std::vector<std::string>& scan) {
  std::vector<std::string> a = {"--oversubscribe", "-n", std::to_string(ranks)};
  if (geteuid() == 0)
    a.push_back("--allow-run-as-root");
  a.push_back(H2QMC_SCAN);
  a.insert(a.end(), scan.begin(), scan.end());
  return a;
}

// The process of a rank of the job mpirun started: one of its children,
// found by the rank Open MPI gives it in its environment.
pid_t rank_process(pid_t mpirun_pid, int rank) {
  const std::string wanted = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
  for (const auto give_up = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < give_up; std::this_thread::sleep_for(10ms))
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos)
        continue;
      std::istringstream stat(text_of(e.path() / "stat"));
      std::string pid, command, state;
      pid_t parent = 0;
      stat >> pid >> command >> state >> parent;
      if (parent != mpirun_pid)
        continue;
      std::istringstream environment(text_of(e.path() / "environ"));
      for (std::string entry; std::getline(environment, entry, '\0');)
        if (entry == wanted)
          return pid_t(std::stol(name));
    }
  return -1;
}

// Once a task has saved its state: every rank is past its start and runs
// its tasks, its Ctrl-C handled.
bool saved_a_task(const fs::path& checkpoint) {
  for (const auto give_up = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < give_up; std::this_thread::sleep_for(5ms)) {
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(checkpoint, error))
      if (e.path().filename().string().rfind("task-", 0) == 0)
        return true;
  }
  return false;
}

class Mpi : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // MPI's libraries keep memory to the end of a process, which
    // LeakSanitizer reads as leaks and cannot name for a suppression (their
    // frames are lost): under the sanitizers, every check but that one.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::string name = (fs::temp_directory_path() / "h2qmc-mpi-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    shared = name;
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = run_with_arguments(H2QMC_SCAN, scan(shared / "threads.csv", "2"));
    ASSERT_TRUE(o.exited(0)) << o.err;
    threaded_seconds = std::chrono::steady_clock::now() - start;
  }
  static void TearDownTestSuite() { fs::remove_all(shared); }

  void SetUp() override {
    folder = shared / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
  }

  // Two distances, three replicas of unequal length (the longest twice the
  // shortest), so that the ranks take the tasks in turns of their own.
  static std::vector<std::string> scan(const fs::path& csv, const std::string& threads,
                                       std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"0.7",     "1.3",     "--walkers", "30",        "--replicas",
                                  "3",       "--steps", "24000",     "--threads", threads,
                                  "--quiet", "--csv",   csv.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  static std::string threaded() { return text_of(shared / "threads.csv"); }

  static inline fs::path shared;
  static inline std::chrono::duration<double> threaded_seconds{};

  // A moment into a job past its first save, the threaded run's time over
  // part, and at most 0.1 s: a busy machine may have slowed the threaded
  // run far more than the job, which then ends before the moment.
  static std::chrono::duration<double> into_the_run(int part) {
    return std::min<std::chrono::duration<double>>(threaded_seconds / part, 100ms);
  }
  fs::path folder;
};

struct Shape {
  int ranks, threads;
};

class Shapes : public Mpi, public ::testing::WithParamInterface<Shape> {};

TEST_P(Shapes, GiveTheBytesOfTheThreadedRunAndOneTable) {
  const fs::path csv = folder / "ranks.csv";
  const Outcome o = run_with_arguments(
      MPIEXEC, mpirun(GetParam().ranks, scan(csv, std::to_string(GetParam().threads))));
  ASSERT_TRUE(o.exited(0)) << o.err;
  EXPECT_EQ(text_of(csv), threaded());
  EXPECT_EQ(count_of(o.out, "walker-steps in"), 1u) << o.out;
  EXPECT_EQ(count_of(o.out, "E_DMC"), 1u) << o.out;
  EXPECT_EQ(o.err, "");
}

INSTANTIATE_TEST_SUITE_P(RanksAndThreads, Shapes,
                         ::testing::Values(Shape{1, 1}, Shape{1, 2}, Shape{2, 1}, Shape{2, 2},
                                           Shape{3, 1}, Shape{3, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.ranks) + "ranks" +
                                  std::to_string(info.param.threads) + "threads";
                         });

// The molecule with its nuclei moving: its table the same on two ranks as
// on two threads of one process (everything above the summary's count).
TEST_F(Mpi, MovingNucleiGiveTheTableOfTheThreadedRun) {
  const std::vector<std::string> molecule = {"--nuclei",  "moving", "--molecule", "HD",
                                             "--walkers", "40",     "--replicas", "3",
                                             "--steps",   "400",    "--quiet"};
  auto table = [](const std::string& out) { return out.substr(0, out.find(" walker-steps in ")); };
  std::vector<std::string> threads = molecule;
  threads.insert(threads.end(), {"--threads", "2"});
  const Outcome threaded = run_with_arguments(H2QMC_SCAN, threads);
  std::vector<std::string> ranks = molecule;
  ranks.insert(ranks.end(), {"--threads", "1"});
  const Outcome job = run_with_arguments(MPIEXEC, mpirun(2, ranks));
  // 40 walkers for 400 steps are too few for the nuclei: marked, status 3.
  ASSERT_TRUE(threaded.exited(3)) << threaded.err;
  ASSERT_TRUE(job.exited(3)) << job.err;
  EXPECT_NE(job.out.find("HD with its nuclei moving"), std::string::npos) << job.out;
  EXPECT_EQ(table(job.out), table(threaded.out));
}

std::vector<std::string> with_checkpoint(const fs::path& folder) {
  return {"--checkpoint", folder.string(), "--checkpoint-every", "0.02"};
}

// mpirun's SIGTERM goes to every rank, then its SIGKILL: the scheduler's
// end of a job.
TEST_F(Mpi, AJobKilledOnThreeRanksResumesOnTwoToTheSameBytes) {
  const fs::path csv = folder / "resumed.csv", checkpoint = folder / "checkpoint";
  Started job(MPIEXEC, mpirun(3, scan(csv, "1", with_checkpoint(checkpoint))));
  ASSERT_TRUE(saved_a_task(checkpoint));
  std::this_thread::sleep_for(into_the_run(3));
  job.signal(SIGTERM);
  const Outcome killed = job.wait();
  EXPECT_FALSE(killed.exited(0)) << "the job ran to its end before its kill";

  const Outcome o =
      run_with_arguments(MPIEXEC, mpirun(2, scan(csv, "1", with_checkpoint(checkpoint))));
  ASSERT_TRUE(o.exited(0)) << o.err;
  EXPECT_EQ(text_of(csv), threaded());
}

TEST_F(Mpi, ARankThatDiesEndsTheJobAndTheCheckpointResumesIt) {
  const fs::path csv = folder / "resumed.csv", checkpoint = folder / "checkpoint";
  Started job(MPIEXEC, mpirun(3, scan(csv, "1", with_checkpoint(checkpoint))));
  const pid_t rank1 = rank_process(job.pid(), 1);
  ASSERT_GT(rank1, 0);
  ASSERT_TRUE(saved_a_task(checkpoint));
  std::this_thread::sleep_for(into_the_run(3));
  kill(rank1, SIGKILL);
  const auto killed_at = std::chrono::steady_clock::now();
  const Outcome ended = job.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - killed_at, 30s);
  EXPECT_FALSE(ended.exited(0));
  EXPECT_NE(ended.err.find("rank 1"), std::string::npos) << ended.err;
  const Outcome o =
      run_with_arguments(MPIEXEC, mpirun(2, scan(csv, "1", with_checkpoint(checkpoint))));
  ASSERT_TRUE(o.exited(0)) << o.err;
  EXPECT_EQ(text_of(csv), threaded());
}

class Silent : public Mpi, public ::testing::WithParamInterface<int> {};

// A stopped rank is alive to the launcher: only the others' clock on it
// ends the job.
TEST_P(Silent, ARankNotHeardFromEndsTheJobWithALineSayingWhich) {
  const int rank = GetParam();
  const fs::path checkpoint = folder / "checkpoint";
  std::vector<std::string> more = with_checkpoint(checkpoint);
  // Long enough that a loaded machine's running ranks are always heard from.
  more.insert(more.end(), {"--rank-timeout", "6"});
  Started job(MPIEXEC, mpirun(3, scan(folder / "x.csv", "1", more)));
  const pid_t stopped = rank_process(job.pid(), rank);
  ASSERT_GT(stopped, 0);
  ASSERT_TRUE(saved_a_task(checkpoint)); // every rank in its loop, whose clock ends the job
  kill(stopped, SIGSTOP);
  const auto stopped_at = std::chrono::steady_clock::now();
  const Outcome ended = job.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 30s);
  EXPECT_FALSE(ended.exited(0));
  EXPECT_NE(ended.err.find("h2qmc-scan: rank " + std::to_string(rank) +
                           " has not been heard from for 6 s; ending the job"),
            std::string::npos)
      << ended.err;
}

INSTANTIATE_TEST_SUITE_P(Ranks, Silent, ::testing::Values(0, 1),
                         [](const auto& info) { return "rank" + std::to_string(info.param); });

// A Ctrl-C to mpirun reaches the ranks as SIGTERM, and the line says so,
// and that mpirun may have had another.
TEST_F(Mpi, ACtrlCToMpirunIsSaidAsTheRanksGotIt) {
  const fs::path checkpoint = folder / "checkpoint";
  std::vector<std::string> endless = {"0.7",       "1.3",      "--walkers",      "30",
                                      "--steps",   "10000000", "--target-error", "none",
                                      "--threads", "1",        "--quiet"};
  for (const std::string& a : with_checkpoint(checkpoint))
    endless.push_back(a);
  Started job(MPIEXEC, mpirun(2, endless));
  ASSERT_TRUE(saved_a_task(checkpoint));
  job.signal(SIGINT);
  const Outcome o = job.wait();
  EXPECT_NE(o.out.find("interrupted by SIGTERM (as mpirun sends every rank for its own Ctrl-C, "
                       "SIGTERM or SIGHUP): 0 of 2 distances finished"),
            std::string::npos)
      << o.out << o.err;
}

// The Ctrl-C of one rank alone (a node's own signal) stops every rank's
// tasks: the job ends at once, its running tasks saved, and resumes.
TEST_F(Mpi, ACtrlCOnOneRankStopsThemAll) {
  const fs::path csv = folder / "resumed.csv", checkpoint = folder / "checkpoint";
  Started job(MPIEXEC, mpirun(3, scan(csv, "1", with_checkpoint(checkpoint))));
  const pid_t rank2 = rank_process(job.pid(), 2);
  ASSERT_GT(rank2, 0);
  ASSERT_TRUE(saved_a_task(checkpoint));
  std::this_thread::sleep_for(into_the_run(4));
  kill(rank2, SIGINT);
  const Outcome stopped = job.wait();
  EXPECT_FALSE(stopped.exited(0)) << "the job ran to its end before its Ctrl-C";
  EXPECT_NE(stopped.out.find("interrupted"), std::string::npos) << stopped.out << stopped.err;
  const Outcome o =
      run_with_arguments(MPIEXEC, mpirun(2, scan(csv, "2", with_checkpoint(checkpoint))));
  ASSERT_TRUE(o.exited(0)) << o.err;
  EXPECT_EQ(text_of(csv), threaded());
}

// Every rank must run rank 0's scan: a rank given other settings ends the
// job before any work, with one line naming what differs, and status 2.
struct Mismatch {
  std::string name;
  std::vector<std::string> more; //!< rank 1's, after rank 0's arguments
  std::string first_distance;    //!< rank 1's, in place of 0.7
  std::string part;              //!< as the line names it
};

class Mismatched : public Mpi, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(Mismatched, EndsTheJobBeforeAnyWorkNamingWhatDiffers) {
  const fs::path csv = folder / "x.csv";
  std::vector<std::string> a = {"--oversubscribe", "-n", "1"};
  if (geteuid() == 0)
    a.push_back("--allow-run-as-root");
  a.push_back(H2QMC_SCAN);
  for (const std::string& s : scan(csv, "1"))
    a.push_back(s);
  a.insert(a.end(), {":", "-n", "1", H2QMC_SCAN});
  std::vector<std::string> rank_1 = scan(csv, "1", GetParam().more);
  rank_1.front() = GetParam().first_distance;
  a.insert(a.end(), rank_1.begin(), rank_1.end());
  const Outcome o = run_with_arguments(MPIEXEC, a);
  EXPECT_TRUE(o.exited(2)) << o.status << o.err;
  EXPECT_EQ(count_of(o.err, "h2qmc-scan: rank 1 differs from rank 0 in its " + GetParam().part +
                                ": give every rank the same settings\n"),
            1u)
      << o.err;
  EXPECT_EQ(count_of(o.err, "h2qmc-scan:"), 1u) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(fs::exists(csv));
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, Mismatched,
    ::testing::Values(Mismatch{"time_step", {"--dtau", "0.02"}, "0.7", "time steps"},
                      Mismatch{"seed", {"--seed", "7"}, "0.7", "seed"},
                      Mismatch{"distances", {}, "0.8", "distances"}),
    [](const auto& info) { return info.param.name; });

// Without --threads, the ranks of a job that share the machine's
// processors (not bound to any) share them: their threads together are
// the processors, not that many each.
TEST_F(Mpi, RanksShareTheProcessorsTheyMayRunOn) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  const int processors = CPU_COUNT(&mask), ranks = 3;
  std::vector<std::string> a =
      mpirun(ranks, {"--from", "0.5", "--to", "3", "--points", "30", "--method", "vmc", "--walkers",
                     "20", "--steps", "100", "--quiet"});
  a.insert(a.begin(), {"--bind-to", "none"});
  const Outcome o = run_with_arguments(MPIEXEC, a);
  ASSERT_TRUE(o.exited(0) || o.exited(3)) << o.err; // so short a VMC may be marked
  const std::string threads = std::to_string(std::max(processors, ranks)) + " threads of 3 ranks";
  EXPECT_NE(o.out.find(threads), std::string::npos) << o.out << "\nnot " << threads;
}

} // namespace
