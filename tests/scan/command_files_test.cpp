// h2qmc-scan's files as careless typing, full disks and shells treat them:
// a write that fails is said once, naming the path as given, with status
// 1, and the old file stays; a link is followed, a FIFO, a device and
// standard output are written through; an empty name is a bad option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "command.h"
#include "scan/csv.h"

namespace {

using namespace command_testing;
using testing_support::Limit;
using testing_support::Outcome;
using testing_support::run_with_arguments;

const std::vector<std::string> three_distances = {
    "0.74", "1.0", "1.4", "--walkers", "20", "--replicas", "1", "--steps", "200", "--threads", "1"};

// A device like /dev/full in the test's folder; empty if one cannot be made.
std::string full_device(const fs::path& path) {
  if (geteuid() != 0 || mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
    return {};
  return path.string();
}

struct FailedWrite {
  std::string name;
  std::string option; //!< --csv or --plot
  std::string file;   //!< in the test's folder
  bool device;        //!< a full device in its place; else an old file
  std::vector<Limit> limits;
  std::string reason;
};

const std::vector<FailedWrite> failed_writes{
    {"csv_on_a_full_device", "--csv", "full", true, {}, "No space left on device"},
    {"plot_on_a_full_device", "--plot", "full.png", true, {}, "No space left on device"},
    {"csv_beyond_the_file_size_limit",
     "--csv",
     "scan.csv",
     false,
     {{RLIMIT_FSIZE, 600}},
     "File too large"},
    {"plot_beyond_the_file_size_limit",
     "--plot",
     "scan.png",
     false,
     {{RLIMIT_FSIZE, 20000}},
     "File too large"},
};

class FailedWriteTest : public Command, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWriteTest, IsSaidOnceWithTheGivenPathAndStatusOne) {
  const FailedWrite& c = GetParam();
  const fs::path path = folder / c.file;
  const std::string old = "old results\n";
  if (c.device) {
    if (full_device(path).empty())
      GTEST_SKIP() << "a device takes root and mknod";
  } else {
    write_text(path, old);
  }
  const std::vector<std::string> before = files();
  const Outcome o =
      run_with_arguments(H2QMC_SCAN, with(three_distances, {c.option, path}), c.limits);
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(lines_starting(o.err, "h2qmc-scan: cannot write"),
            std::vector<std::string>{"h2qmc-scan: cannot write " + path.string() + ": " + c.reason})
      << o.err;
  if (c.device)
    EXPECT_TRUE(fs::is_character_file(path)) << "the device is still a device";
  else
    EXPECT_EQ(text_of(path), old);
  EXPECT_EQ(files(), before) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Command, FailedWriteTest, ::testing::ValuesIn(failed_writes),
                         [](const auto& info) { return info.param.name; });

// The first distance's CSV (some 1,050 bytes) fits under the limit, the
// second's (1,650) does not:
// the run stops there, said once, and the file holds the first whole.
// Long enough a distance that the last ones are still to come then.
TEST_F(Command, FailedWriteStopsTheRunAndKeepsTheLastWholeFile) {
  const fs::path csv = folder / "scan.csv";
  const Outcome o =
      run_with_arguments(H2QMC_SCAN,
                         {"0.74", "1.0", "1.4", "2.0", "--walkers", "20", "--replicas", "1",
                          "--steps", "10000", "--threads", "1", "--csv", csv},
                         {{RLIMIT_FSIZE, 1400}});
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(lines_starting(o.err, "h2qmc-scan: cannot write").size(), 1u) << o.err;
  std::size_t distances = 0;
  EXPECT_TRUE(whole_csv(text_of(csv), csv_header, &distances)) << text_of(csv);
  EXPECT_EQ(distances, 1u);
  const std::vector<std::string> stopped = lines_starting(o.out, "stopped: ");
  ASSERT_EQ(stopped.size(), 1u) << o.out;
  EXPECT_TRUE(stopped[0] == "stopped: 2 of 4 distances finished" ||
              stopped[0] == "stopped: 3 of 4 distances finished")
      << stopped[0];
  EXPECT_EQ(files(), std::vector<std::string>{"scan.csv"});
}

TEST_F(Command, LinkIsFollowedAndTheFileItPointsToReplaced) {
  fs::create_directory(folder / "data");
  write_text(folder / "data" / "real.csv", "old results\n");
  fs::create_symlink("data/real.csv", folder / "link.csv");
  const Outcome o =
      run_with_arguments(H2QMC_SCAN, with(three_distances, {"--csv", folder / "link.csv"}));
  EXPECT_TRUE(o.exited(3)) << o.err;
  EXPECT_TRUE(fs::is_symlink(folder / "link.csv"));
  std::size_t distances = 0;
  EXPECT_TRUE(whole_csv(text_of(folder / "data" / "real.csv"), csv_header, &distances));
  EXPECT_EQ(distances, 3u);
  EXPECT_EQ(files(), (std::vector<std::string>{"data", "link.csv"}));
  EXPECT_EQ(fs::directory_iterator(folder / "data")->path().filename(), "real.csv");
}

// A FIFO gets the CSV once, whole, at the end; the reader gives up after
// a while should it never come.
TEST_F(Command, FifoGetsTheCsvInOnePass) {
  const fs::path fifo = folder / "scan.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < give_up) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0)
        read.append(buffer, std::size_t(n));
      else if (n == 0 && !read.empty())
        break; // the writer is done
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(fd);
  });
  const Outcome o = run_with_arguments(H2QMC_SCAN, with(three_distances, {"--csv", fifo}));
  reader.join();
  EXPECT_TRUE(o.exited(3)) << o.err;
  std::size_t distances = 0;
  EXPECT_TRUE(whole_csv(read, csv_header, &distances)) << read;
  EXPECT_EQ(distances, 3u);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// /dev/fd/1 is standard output: the CSV follows the table there.
TEST_F(Command, StandardOutputGetsTheCsvAfterTheTable) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, with(three_distances, {"--csv", "/dev/fd/1"}));
  EXPECT_TRUE(o.exited(3)) << o.err;
  const std::size_t table = o.out.find("R/bohr"), csv = o.out.find(csv_header);
  ASSERT_NE(table, std::string::npos) << o.out;
  ASSERT_NE(csv, std::string::npos) << o.out;
  EXPECT_LT(table, csv);
  std::size_t distances = 0;
  EXPECT_TRUE(whole_csv(o.out.substr(csv), csv_header, &distances)) << o.out;
  EXPECT_EQ(distances, 3u);
}

} // namespace
