// h2qmc-scan with a checkpoint folder, as a user meets it: a run killed at
// moments drawn with a fixed seed (SIGKILL, or Ctrl-C with its save) and
// run again and again writes the CSV bytes of the run that went through;
// a folder damaged, cut short, of another format or of other settings
// gives one line naming the file and status 2, before anything is
// computed or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "checkpoint/checkpoint_file.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::Outcome;
using testing_support::read_bytes;
using testing_support::run_with_arguments;
using testing_support::Started;
using testing_support::write_bytes;

class Checkpoints : public testing_support::TemporaryFolder {
protected:
  // Two distances, two replicas: a few tenths of a second on two threads.
  std::vector<std::string> scan(const fs::path& csv, const std::string& checkpoint = "",
                                std::vector<std::string> more = {}) const {
    std::vector<std::string> a = {"0.7",     "1.3",  "--walkers", "30", "--replicas", "2",
                                  "--steps", "6000", "--threads", "2",  "--csv",      csv.string()};
    if (!checkpoint.empty())
      a.insert(a.end(), {"--checkpoint", checkpoint, "--checkpoint-every", "0.01"});
    // An option given again takes the place of the first.
    for (std::size_t k = 0; k + 1 < more.size(); k += 2) {
      const auto given = std::find(a.begin(), a.end(), more[k]);
      if (given == a.end())
        a.insert(a.end(), {more[k], more[k + 1]});
      else
        *std::next(given) = more[k + 1];
    }
    return a;
  }
};

TEST_F(Checkpoints, AKilledRunRunAgainWritesTheBytesOfOneThatWentThrough) {
  const fs::path through = folder / "through.csv", resumed = folder / "resumed.csv";
  const fs::path checkpoint = folder / "checkpoint";
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = run_with_arguments(H2QMC_SCAN, scan(through));
  ASSERT_TRUE(o.exited(0)) << o.err;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

  std::mt19937_64 moments(18);
  std::uniform_real_distribution<double> fraction(0.05, 0.6);
  int kills = 0, interrupts = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    Started run(H2QMC_SCAN, scan(resumed, checkpoint.string()));
    std::this_thread::sleep_for(fraction(moments) * took);
    // Every third a Ctrl-C, which saves the running tasks; else SIGKILL.
    const bool interrupt = attempt % 3 == 2;
    run.signal(interrupt ? SIGINT : SIGKILL);
    const Outcome killed = run.wait();
    if (killed.exited(0))
      break; // done before the signal
    if (interrupt) {
      // Saved and stopped, or (a loaded machine's slow start) killed before
      // the handler was in place.
      EXPECT_TRUE(killed.exited(130) || killed.killed_by(SIGINT)) << killed.status << killed.err;
      ++interrupts;
    } else {
      EXPECT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL);
      ++kills;
    }
  }
  EXPECT_GE(kills, 1);
  const Outcome last = run_with_arguments(H2QMC_SCAN, scan(resumed, checkpoint.string()));
  ASSERT_TRUE(last.exited(0)) << last.err;
  EXPECT_EQ(read_bytes(resumed), read_bytes(through))
      << kills << " kills and " << interrupts << " interrupts";
  // Everything done now: run again, it only reads.
  const Outcome again = run_with_arguments(H2QMC_SCAN, scan(resumed, checkpoint.string()));
  ASSERT_TRUE(again.exited(0)) << again.err;
  EXPECT_EQ(again.err,
            "h2qmc-scan: resuming from " + checkpoint.string() + ": 6 tasks done, 0 under way\n");
  EXPECT_EQ(read_bytes(resumed), read_bytes(through));
}

// The walker-steps the summary counts: the number before " walker-steps in".
double summary_walker_steps(const std::string& out) {
  const std::size_t at = out.find(" walker-steps in ");
  if (at == std::string::npos)
    return -1;
  return std::stod(out.substr(out.rfind('\n', at) + 1, at));
}

// When a walk task's file in folder was last saved; the earliest time if none was.
fs::file_time_type last_save(const fs::path& folder) {
  fs::file_time_type last = fs::file_time_type::min();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("task-") && name.ends_with(".ckpt"))
      last = std::max(last, entry.last_write_time(error));
  }
  return last;
}

// An interrupted run counts the work it did, the unfinished distance's
// too, and says how to go on; run again and interrupted again, it counts
// its own work and says what it took up from the folder.
TEST_F(Checkpoints, AnInterruptedRunCountsItsWorkAndSaysTheSameCommandResumes) {
  const fs::path checkpoint = folder / "checkpoint";
  const std::vector<std::string> arguments =
      scan(folder / "scan.csv", checkpoint.string(),
           {"--steps", "2000000", "--target-error", "none", "--checkpoint-every", "0.2"});
  for (int run = 0; run < 2; ++run) {
    const auto start = fs::file_time_type::clock::now();
    Started started(H2QMC_SCAN, arguments);
    // Stopped once this run has saved a walking task twice, whatever the
    // machine's speed: a fixed pause stops a slow build before any walk.
    auto seen = start;
    for (int saves = 0; saves < 2;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const auto last = last_save(checkpoint);
      if (last > seen) {
        seen = last;
        saves += 1;
      }
      ASSERT_LT(fs::file_time_type::clock::now() - start, std::chrono::minutes(2))
          << "no walk was saved";
    }
    started.signal(SIGINT);
    const Outcome o = started.wait();
    ASSERT_TRUE(o.exited(130)) << o.out << o.err;
    EXPECT_GT(summary_walker_steps(o.out), 1e4) << o.out;
    EXPECT_NE(o.out.find("the same command resumes the run from " + checkpoint.string() + "\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("resumed from " + checkpoint.string() + " (an earlier run's)") !=
                  std::string::npos,
              run == 1)
        << o.out;
  }
}

struct Spoiled {
  const char* name;
  const char* file;                  //!< in the checkpoint folder
  std::function<void(Bytes&)> spoil; //!< of the file; none: the command changes
  std::vector<std::string> other;    //!< options of the run that resumes
  const char* says;                  //!< how the line goes on after "cannot resume from FILE: "
};

void PrintTo(const Spoiled& s, std::ostream* os) {
  *os << s.name;
}

class SpoiledFolder : public Checkpoints, public ::testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledFolder, GivesOneLineNamingTheFileAndStatus2) {
  const fs::path checkpoint = folder / "checkpoint";
  const Outcome first = run_with_arguments(
      H2QMC_SCAN, scan(folder / "first.csv", checkpoint.string(), {"--method", "dmc"}));
  ASSERT_TRUE(first.exited(0)) << first.err;
  const fs::path file = checkpoint / GetParam().file;
  if (GetParam().spoil) {
    Bytes bytes = read_bytes(file);
    GetParam().spoil(bytes);
    write_bytes(file, bytes);
  }
  std::vector<std::string> other = {"--method", "dmc"};
  other.insert(other.end(), GetParam().other.begin(), GetParam().other.end());
  const fs::path csv = folder / "second.csv";
  const Outcome o = run_with_arguments(H2QMC_SCAN, scan(csv, checkpoint.string(), other));
  EXPECT_TRUE(o.exited(2)) << o.err;
  EXPECT_EQ(o.out, "");
  const std::string line =
      "h2qmc-scan: cannot resume from " + file.string() + ": " + GetParam().says;
  EXPECT_EQ(o.err.rfind(line, 0), 0u) << o.err;
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
  EXPECT_FALSE(fs::exists(csv)) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SpoiledFolder,
    ::testing::Values(
        Spoiled{"Truncated",
                "task-1-0.ckpt",
                [](Bytes& b) { b.resize(100); },
                {},
                "it is truncated (100 of "},
        Spoiled{"Corrupt",
                "task-0-1.ckpt",
                [](Bytes& b) { b[b.size() / 2] ^= 0x10; },
                {},
                "it is corrupt (its checksum does not match); remove it, and its task walks "
                "again from its start"},
        Spoiled{"Empty", "scan.ckpt", [](Bytes& b) { b.clear(); }, {}, "it is truncated (0 bytes)"},
        Spoiled{"NotACheckpoint",
                "scan.ckpt",
                [](Bytes& b) {
                  b.assign({'0', '.', '7', '4', '\n'});
                },
                {},
                "it is not an h2qmc-scan checkpoint"},
        Spoiled{"ALaterFormat",
                "task-0-0.ckpt",
                [](Bytes& b) {
                  b[8] = 7;
                  const std::uint32_t crc = crc32(std::span(b).first(b.size() - 4));
                  for (int i = 0; i < 4; ++i)
                    b[b.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
                },
                {},
                "it is in format 7, which this h2qmc-scan (format 6) cannot read"},
        // A folder saved before the walkers were batches of doubles.
        Spoiled{"AnEarlierFormat",
                "task-0-0.ckpt",
                [](Bytes& b) {
                  b[8] = 2;
                  const std::uint32_t crc = crc32(std::span(b).first(b.size() - 4));
                  for (int i = 0; i < 4; ++i)
                    b[b.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
                },
                {},
                "it is in format 2, which this h2qmc-scan (format 6) cannot read"},
        Spoiled{
            "OtherWalkers",
            "scan.ckpt",
            nullptr,
            {"--walkers", "31"},
            "it was written by a run with other settings (the walkers); run the same command, or "
            "take another folder"},
        Spoiled{"OtherSeed",
                "scan.ckpt",
                nullptr,
                {"--seed", "2"},
                "it was written by a run with other settings (the seed); run the same command, or "
                "take another folder"},
        Spoiled{
            "OtherMethod",
            "scan.ckpt",
            nullptr,
            {"--method", "both"},
            "it was written by a run with other settings (the methods); run the same command, or "
            "take another folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder another run holds (its lock taken, here by the test) is
// refused at once with one line, status 1, nothing in it touched.
TEST_F(Checkpoints, AFolderInUseIsRefusedAtOnce) {
  const fs::path checkpoint = folder / "ck", csv = folder / "x.csv";
  fs::create_directory(checkpoint);
  const int lock = open((checkpoint / "lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const Outcome o = run_with_arguments(H2QMC_SCAN, scan(csv, checkpoint.string()));
  close(lock);
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(o.err, "h2qmc-scan: cannot use " + checkpoint.string() +
                       ": another run is using it now (it holds " + (checkpoint / "lock").string() +
                       "); wait for that run to end, or take another folder\n");
  EXPECT_EQ(fs::directory_iterator(checkpoint)->path().filename(), "lock");
  EXPECT_EQ(std::distance(fs::directory_iterator(checkpoint), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(csv));
}

TEST_F(Checkpoints, AFolderThatCannotBeMadeGivesStatus1) {
  const fs::path file = folder / "a-file";
  write_bytes(file, {1});
  const Outcome o = run_with_arguments(H2QMC_SCAN, scan(folder / "x.csv", file.string()));
  EXPECT_TRUE(o.exited(1)) << o.err;
  EXPECT_EQ(o.err, "h2qmc-scan: cannot write " + file.string() + ": Not a directory\n");
}

TEST_F(Checkpoints, TheSaveIntervalGoesWithAFolder) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--checkpoint-every", "10"});
  EXPECT_TRUE(o.exited(2));
  EXPECT_EQ(o.err, "h2qmc-scan: --checkpoint-every goes with --checkpoint: give both\n");
}

} // namespace
