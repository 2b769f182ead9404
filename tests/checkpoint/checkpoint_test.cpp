// Checkpoint files and folders: a file read back is the payload written,
// and one cut short, damaged, of another kind or format is refused with a
// line naming it; a folder refuses another scan's settings, naming what
// differs; tasks stopped by a cancel and run again from the folder end as
// the tasks that ran through.
#include "checkpoint/checkpoint_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "io/byte_archive.h"
#include "support/short_walks.h"
#include "support/temporary_folder.h"
#include "tasks/scan.h"
#include "tasks/serialise.h"
#include "tasks/task.h"
#include "tasks/task_grid.h"
#include "tasks/walk_defaults.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::read_bytes;
using testing_support::TemporaryFolder;
using testing_support::write_bytes;
using testing_support::write_text;

// The checksum made right again, so that a damage behind it shows.
void reseal(Bytes& file) {
  const std::uint32_t crc = crc32(std::span(file).first(file.size() - 4));
  for (int i = 0; i < 4; ++i)
    file[file.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
}

using CheckpointFile = TemporaryFolder;

TEST_F(CheckpointFile, ReadsBackThePayloadWrittenAndLeavesNoTemporaryFile) {
  const Bytes payload = {1, 2, 3, 250, 0, 7};
  const fs::path path = folder / "a.ckpt";
  ASSERT_EQ(write_checkpoint_file(path, CheckpointKind::task, payload), std::nullopt);
  const CheckpointPayload read = read_checkpoint_file(path, CheckpointKind::task);
  EXPECT_EQ(read.bytes, payload);
  EXPECT_EQ(read.version, format_version);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // Written over whole.
  ASSERT_EQ(write_checkpoint_file(path, CheckpointKind::task, Bytes{9}), std::nullopt);
  EXPECT_EQ(read_checkpoint_file(path, CheckpointKind::task).bytes, Bytes{9});
}

TEST_F(CheckpointFile, AFolderThatIsNotThereCannotBeWritten) {
  const std::optional<std::string> why =
      write_checkpoint_file(folder / "no-such-folder" / "a.ckpt", CheckpointKind::task, Bytes{1});
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("No such file or directory"), std::string::npos) << *why;
}

// A name in the folder planted ahead of the writer (a symbolic link or a
// hard link to a file outside, at the name a save's new file once had) is
// never written through: the file outside keeps its bytes, and the save is
// a file of its own.
TEST_F(CheckpointFile, ALinkPlantedInTheFolderIsNeverWrittenThrough) {
  const fs::path outside = folder / "outside", inside = folder / "checkpoints";
  fs::create_directories(outside);
  fs::create_directories(inside);
  const Bytes kept = {'k', 'e', 'p', 't'};
  write_bytes(outside / "victim", kept);
  fs::create_symlink(outside / "victim", inside / "task-1-0.ckpt.tmp");
  fs::create_hard_link(outside / "victim", inside / "task-1-1.ckpt.tmp");
  for (const char* name : {"task-1-0.ckpt", "task-1-1.ckpt"}) {
    ASSERT_EQ(write_checkpoint_file(inside / name, CheckpointKind::task, Bytes{4, 5}),
              std::nullopt);
    EXPECT_EQ(read_checkpoint_file(inside / name, CheckpointKind::task).bytes, (Bytes{4, 5}));
    EXPECT_FALSE(fs::is_symlink(inside / name));
    EXPECT_EQ(fs::hard_link_count(inside / name), 1u) << name;
  }
  EXPECT_EQ(read_bytes(outside / "victim"), kept);
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* says; //!< a part of the message
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class Damaged : public TemporaryFolder, public ::testing::WithParamInterface<Damage> {};

TEST_P(Damaged, IsRefusedWithALineNamingTheFile) {
  const fs::path path = folder / "task-1-0.ckpt";
  Bytes payload(300);
  for (std::size_t i = 0; i < payload.size(); ++i)
    payload[i] = std::uint8_t(i * 37);
  ASSERT_EQ(write_checkpoint_file(path, CheckpointKind::task, payload), std::nullopt);
  Bytes file = read_bytes(path);
  GetParam().apply(file);
  write_bytes(path, file);
  try {
    read_checkpoint_file(path, CheckpointKind::task);
    ADD_FAILURE() << "read";
  } catch (const CheckpointError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(
        Damage{"Empty", [](Bytes& f) { f.clear(); }, "truncated (0 bytes)"},
        Damage{"CutInTheHeader", [](Bytes& f) { f.resize(13); }, "truncated (13 bytes)"},
        Damage{"CutInThePayload", [](Bytes& f) { f.resize(200); }, "truncated (200 of 328 bytes)"},
        Damage{"LastByteGone", [](Bytes& f) { f.pop_back(); }, "truncated (327 of 328 bytes)"},
        Damage{"ABitFlipped", [](Bytes& f) { f[150] ^= 4; }, "corrupt (its checksum"},
        Damage{"ChecksumFlipped", [](Bytes& f) { f.back() ^= 1; }, "corrupt (its checksum"},
        Damage{"BytesAfterTheEnd", [](Bytes& f) { f.push_back(0); }, "corrupt (1 bytes more"},
        Damage{"AnotherFile",
               [](Bytes& f) {
                 f.assign({'d', 'i', 's', 't', 'a', 'n', 'c', 'e'});
               },
               "not an h2qmc-scan checkpoint"},
        Damage{"ALaterFormat",
               [](Bytes& f) {
                 f[8] = 99;
                 reseal(f);
               },
               "in format 99, which this h2qmc-scan (format 6) cannot read"},
        Damage{"AnEarlierFormat",
               [](Bytes& f) {
                 f[8] = 2;
                 reseal(f);
               },
               "in format 2, which this h2qmc-scan (format 6) cannot read"},
        Damage{"AnotherKind",
               [](Bytes& f) {
                 f[12] = std::uint8_t(CheckpointKind::scan);
                 reseal(f);
               },
               "not a task's state"}),
    [](const auto& info) { return std::string(info.param.name); });

ScanSettings small_scan() {
  ScanSettings s;
  s.distances = {0.7, 1.3};
  s.replicas = 2;
  s.seed = 3;
  s.task.variational = walk_settings(12, 0.5, 30, 200);
  s.task.diffusion = walk_settings(12, 0.05, 100, 1500);
  s.task.diffusion.check_interval = 100;
  return s;
}

constexpr const char* program = "h2qmc-scan test";

// Why a folder cannot be opened for settings by a program; "opened" if it can.
std::string refusal(const fs::path& folder, const ScanSettings& settings,
                    const std::string& by = program, bool create = true) {
  try {
    CheckpointFolder(folder, settings, by, 300, create);
  } catch (const CheckpointError& e) {
    return e.what();
  }
  return "opened";
}

struct OtherSettings {
  const char* name;
  std::function<void(ScanSettings&)> change;
  const char* says;
};

void PrintTo(const OtherSettings& o, std::ostream* os) {
  *os << o.name;
}

class Mismatched : public TemporaryFolder, public ::testing::WithParamInterface<OtherSettings> {};

TEST_P(Mismatched, AFolderOfAnotherScanIsRefusedNamingWhatDiffers) {
  CheckpointFolder(folder, small_scan(), program, 300, true);
  ScanSettings other = small_scan();
  GetParam().change(other);
  const std::string message = refusal(folder, other);
  EXPECT_EQ(message.rfind((folder / "scan.ckpt").string() +
                              ": it was written by a run with other settings (the ",
                          0),
            0u)
      << message;
  EXPECT_NE(message.find(std::string("(the ") + GetParam().says + ");"), std::string::npos)
      << message;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Mismatched,
    ::testing::Values(
        OtherSettings{"Distances", [](ScanSettings& s) { s.distances.push_back(2.0); },
                      "distances"},
        OtherSettings{"Replicas", [](ScanSettings& s) { s.replicas = 3; }, "replicas"},
        OtherSettings{"Seed", [](ScanSettings& s) { s.seed = 4; }, "seed"},
        OtherSettings{"Method", [](ScanSettings& s) { s.task.vmc = false; }, "methods"},
        OtherSettings{"Beta", [](ScanSettings& s) { s.task.trial.parameters = {0.3}; },
                      "trial function"},
        OtherSettings{"Trial",
                      [](ScanSettings& s) {
                        s.task.trial = {TrialFamily::optimised, {}};
                      },
                      "trial function"},
        OtherSettings{"Walkers", [](ScanSettings& s) { s.task.diffusion.walkers = 13; }, "walkers"},
        OtherSettings{"Target", [](ScanSettings& s) { s.task.diffusion.target_error = 0.01; },
                      "target error"},
        OtherSettings{"VmcSteps", [](ScanSettings& s) { s.task.variational.steps = 201; }, "steps"},
        OtherSettings{"TimeStep", [](ScanSettings& s) { s.task.diffusion.time_step *= 0.5; },
                      "time steps"},
        OtherSettings{"CheckInterval",
                      [](ScanSettings& s) { s.task.diffusion.check_interval = 99; },
                      "task settings"},
        OtherSettings{"TimeLimit", [](ScanSettings& s) { s.task.max_seconds = 10; }, "time limit"}),
    [](const auto& info) { return std::string(info.param.name); });

using Folder = TemporaryFolder;

// What a task's file that cannot be used says to do.
const std::string task_remedy = "; remove it, and its task walks again from its start";

TEST_F(Folder, TheSameScanOnAnyThreadsOpensAndAnotherProgramDoesNot) {
  CheckpointFolder(folder, small_scan(), program, 300, true);
  ScanSettings more_threads = small_scan();
  more_threads.threads = 7;
  EXPECT_NO_THROW(CheckpointFolder(folder, more_threads, program, 300, false));
  const std::string message = refusal(folder, small_scan(), "h2qmc-scan 9.9");
  EXPECT_NE(message.find("written by h2qmc-scan test, not by this h2qmc-scan 9.9"),
            std::string::npos)
      << message;
}

TEST_F(Folder, OnlyTheRankThatMakesTheFolderMayFindItEmpty) {
  EXPECT_THROW(CheckpointFolder(folder, small_scan(), program, 300, false), CheckpointError);
  EXPECT_EQ(refusal(folder / "elsewhere", small_scan(), program, false),
            (folder / "elsewhere").string() +
                ": it is missing (is it on storage every rank shares?)");
  EXPECT_FALSE(fs::exists(folder / "elsewhere")) << "only the rank that makes it makes it";
  const fs::path file = folder / "file";
  write_bytes(file, Bytes{1});
  EXPECT_THROW(CheckpointFolder(file, small_scan(), program, 300, true), CheckpointUnwritable);
}

// One run at a time: a second open of the folder while the first holds
// it is refused at once, and goes once the first has closed it. Ranks that
// only read it take no lock.
TEST_F(Folder, IsHeldByOneRunAtATime) {
  const ScanSettings s = small_scan();
  {
    const CheckpointFolder first(folder, s, program, 300, true);
    try {
      CheckpointFolder(folder, s, program, 300, true);
      ADD_FAILURE() << "opened twice";
    } catch (const CheckpointBusy& e) {
      EXPECT_EQ(std::string(e.what()), folder.string() +
                                           ": another run is using it now (it holds " +
                                           (folder / "lock").string() +
                                           "); wait for that run to end, or take another folder");
    }
    EXPECT_NO_THROW(CheckpointFolder(folder, s, program, 300, false));
  }
  EXPECT_NO_THROW(CheckpointFolder(folder, s, program, 300, true));
}

// A lock file planted as a link or a FIFO is neither followed nor waited
// on: the folder is refused, and what the link leads to keeps its bytes.
TEST_F(Folder, ALockThatIsNotAFileIsRefused) {
  write_bytes(folder / "outside", Bytes{7});
  const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> planted = {
      {"Too many levels of symbolic links",
       [&](const fs::path& lock) { fs::create_symlink(folder / "outside", lock); }},
      {"it is not a regular file",
       [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }}};
  for (const auto& [says, plant] : planted) {
    const fs::path checkpoints = folder / ("ck-" + std::to_string(says.size()));
    fs::create_directory(checkpoints);
    plant(checkpoints / "lock");
    try {
      CheckpointFolder(checkpoints, small_scan(), program, 300, true);
      ADD_FAILURE() << "opened";
    } catch (const CheckpointUnwritable& e) {
      EXPECT_EQ(std::string(e.what()), (checkpoints / "lock").string() + ": " + says);
    }
  }
  EXPECT_EQ(read_bytes(folder / "outside"), Bytes{7});
}

// What saves that a kill cut short left goes when a run takes the folder;
// any other name stays.
TEST_F(Folder, OpeningClearsTheNewFilesOfSavesCutShort) {
  const std::vector<std::string> left = {"task-0-1.ckpt.tmp-0123456789ab", "task-1-0.ckpt.tmp"},
                                 others = {"notes.txt", "task-0-0.ckpt.tmp-mine",
                                           "task-0-0.ckpt.tmp-0123456789abc"};
  for (const std::string& name : left)
    write_bytes(folder / name, {1});
  for (const std::string& name : others)
    write_bytes(folder / name, {1});
  fs::create_symlink(folder / "notes.txt", folder / "optimise-0.ckpt.tmp-ffffffffffff");
  const CheckpointFolder opened(folder, small_scan(), program, 300, true);
  std::vector<std::string> expected = {"lock", "scan.ckpt"};
  expected.insert(expected.end(), others.begin(), others.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(read_bytes(folder / "notes.txt"), Bytes{1});
}

// An interval between saves beyond what the clock holds is no interval:
// the task is saved at its end alone, not after every step (as a save
// time that overflowed into the past once made it).
class FarInterval : public TemporaryFolder, public ::testing::WithParamInterface<double> {};

TEST_P(FarInterval, SavesTheTaskOnlyAtItsEnd) {
  ScanSettings s = small_scan();
  s.task.diffusion.steps = 30000;
  const TaskDefinition task = scan_tasks(s)[3];
  CheckpointFolder checkpoints(folder, s, program, GetParam(), true);
  const fs::path path = folder / "task-1-1.ckpt";
  // Each save is a new file: its inode tells the saves apart.
  std::atomic<bool> running{true};
  std::set<ino_t> saves;
  std::jthread watcher([&] {
    while (running) {
      struct stat status;
      if (stat(path.c_str(), &status) == 0)
        saves.insert(status.st_ino);
    }
  });
  checkpoints.run(task, {});
  running = false;
  watcher.join();
  EXPECT_LE(saves.size(), 1u);
  EXPECT_TRUE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Folder, FarInterval, ::testing::Values(9.3e9, 1e300),
                         [](const auto& info) { return info.index == 0 ? "e9" : "e300"; });

// A task's file must be its own: one copied over another's place is
// refused, as is one whose state is cut after its task.
TEST_F(Folder, ATaskFileOfAnotherTaskIsRefused) {
  const ScanSettings s = small_scan();
  {
    CheckpointFolder checkpoints(folder, s, program, 300, true);
    const std::vector<TaskDefinition> tasks = scan_tasks(s);
    checkpoints.run(tasks[0], {});
  }
  fs::copy_file(folder / "task-0-0.ckpt", folder / "task-1-1.ckpt");
  EXPECT_EQ(refusal(folder, s), (folder / "task-1-1.ckpt").string() +
                                    ": it was written for another task or other settings" +
                                    task_remedy);
}

// A distance's walks start once its own optimisation is done, before the
// others' are: a folder with the first distance's optimisation and walk
// saved opens, one with a walk saved at a distance whose optimisation is
// not is refused.
TEST_F(Folder, AWalkIsTakenUpOnceItsOwnDistancesOptimisationIsSaved) {
  ScanSettings s = small_scan();
  s.task.trial = {TrialFamily::optimised, {}};
  s.task.optimisation.walkers = 20;
  s.task.optimisation.equilibration_steps = 20;
  s.task.optimisation.records = 4;
  s.task.optimisation.time_step = walk_defaults::vmc_time_step;
  const TaskGrid grid(s);
  TrialChoice found;
  {
    CheckpointFolder checkpoints(folder, s, program, 300, true);
    found = walk_trial(s, *checkpoints.run(optimisation_tasks(s)[0], {}).optimisation);
    checkpoints.run(walk_task(s, grid.first(0), &found), {});
  }
  {
    const CheckpointFolder again(folder, s, program, 300, true);
    EXPECT_EQ(again.tasks_done(), 2u);
  }
  {
    CheckpointFolder checkpoints(folder, s, program, 300, true);
    checkpoints.run(walk_task(s, grid.first(1), &found), {});
  }
  EXPECT_EQ(refusal(folder, s), (folder / "task-1-0.ckpt").string() +
                                    ": it was written before the optimisation it needs" +
                                    task_remedy);
  // A file there that is no checkpoint at all is said to be none.
  write_text(folder / "task-1-0.ckpt", "x\n");
  EXPECT_EQ(refusal(folder, s), (folder / "task-1-0.ckpt").string() +
                                    ": it is not an h2qmc-scan checkpoint" + task_remedy);
}

// Every task of the scan started, stopped by a cancel at a moment of its
// own, opened again and run to its end: each result the same bytes as the
// task's run through, and each task saved at its stop. The walks are long
// after the moments, so that a cancel always lands before the end.
TEST_F(Folder, TasksCancelledAndRunAgainEndAsTheTasksThatRanThrough) {
  ScanSettings s = small_scan();
  s.task.diffusion.steps = 40000;
  const std::vector<TaskDefinition> tasks = scan_tasks(s);
  const std::int64_t walkers = s.task.variational.walkers;
  // In VMC's equilibration, its production, DMC's equilibration, its production.
  const std::int64_t moments[] = {walkers * 10, walkers * 100, walkers * 280, walkers * 2000};
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    std::atomic<bool> cancel{false};
    WalkProgress progress;
    CheckpointFolder first(folder, s, program, 300, true);
    TaskResult stopped;
    std::jthread runner([&] { stopped = first.run(tasks[i], {&cancel, std::nullopt, &progress}); });
    while (progress.walker_steps.load() < moments[i]) {
    }
    cancel = true;
    runner.join();
    ASSERT_TRUE(stopped.dmc && stopped.dmc->cancelled) << "task " << i << " ran to its end";
    EXPECT_TRUE(fs::exists(folder / ("task-" + std::to_string(tasks[i].distance_index) + "-" +
                                     std::to_string(tasks[i].replica) + ".ckpt")));
    EXPECT_EQ(first.write_error(), std::nullopt);
  }
  {
    CheckpointFolder again(folder, s, program, 300, true);
    EXPECT_EQ(again.tasks_under_way(), tasks.size());
    for (const TaskDefinition& task : tasks) {
      WalkProgress progress;
      const TaskResult resumed = again.run(task, {nullptr, std::nullopt, &progress});
      EXPECT_EQ(bytes_of(resumed), bytes_of(run_task(task, {})))
          << "task " << task.distance_index << "-" << task.replica;
      EXPECT_EQ(progress.walker_steps.load(),
                resumed.vmc->walker_steps + resumed.dmc->walker_steps);
    }
  }
  // Done now, and the folder closed: opened again, each gives its result without a step.
  CheckpointFolder done(folder, s, program, 300, true);
  EXPECT_EQ(done.tasks_done(), tasks.size());
  std::atomic<bool> cancelled{true};
  for (const TaskDefinition& task : tasks)
    EXPECT_EQ(bytes_of(done.run(task, {&cancelled, std::nullopt, nullptr})),
              bytes_of(run_task(task, {})));
}

// Saves every few milliseconds while the task runs, each whole: the file
// read at any moment is one of them, and the task ends as it would.
TEST_F(Folder, SavesAsItRunsEachWhole) {
  ScanSettings s = small_scan();
  s.task.diffusion.steps = 20000;
  const TaskDefinition task = scan_tasks(s)[3];
  CheckpointFolder checkpoints(folder, s, program, 0.002, true);
  std::atomic<bool> running{true};
  const fs::path path = folder / "task-1-1.ckpt";
  std::jthread reader([&] {
    while (running) {
      if (fs::exists(path)) {
        EXPECT_NO_THROW(read_checkpoint_file(path, CheckpointKind::task));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  const TaskResult r = checkpoints.run(task, {});
  running = false;
  reader.join();
  EXPECT_EQ(bytes_of(r), bytes_of(run_task(task, {})));
  EXPECT_NO_THROW(read_checkpoint_file(path, CheckpointKind::task));
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

} // namespace
