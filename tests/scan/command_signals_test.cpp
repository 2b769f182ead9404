// Signals as terminals and batch schedulers send them: SIGINT, SIGTERM and
// SIGHUP stop the run, keep the finished rows and exit with 128 + the
// signal; before a distance has finished they leave the old files alone.
// At any moment, SIGKILL included, every output file is the old one or a
// whole new one, and nothing else is left beside them but, after SIGKILL
// between a link and a rename, a whole new one under its drawn name.
#include <cairo.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include "command.h"
#include "scan/csv.h"

namespace {

using namespace command_testing;
using testing_support::Outcome;
using testing_support::Started;

const std::string old_csv = "old results\n", old_plot = "old picture\n";

std::string signal_name(int signal) {
  return std::string("SIG") + sigabbrev_np(signal);
}

bool whole_png(const fs::path& path) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  const bool whole = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
                     cairo_image_surface_get_width(image) == 2970;
  cairo_surface_destroy(image);
  return whole;
}

// Threads of a process: more than one once its workers run, which is
// after its handler is in place.
int threads_of(pid_t pid) {
  int count = 0;
  if (DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
    while (const dirent* entry = readdir(tasks))
      count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

void wait_until(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class Signalled : public Command, public ::testing::WithParamInterface<int> {};

// Ctrl-C half a second in, before the first distance: nothing replaces
// the results of an earlier run.
TEST_P(Signalled, BeforeAnyDistanceLeavesTheOldFiles) {
  const fs::path csv = folder / "scan.csv", plot = folder / "scan.png";
  write_text(csv, old_csv);
  write_text(plot, old_plot);
  Started run(H2QMC_SCAN, {"0.74", "--walkers", "200", "--replicas", "1", "--threads", "1",
                           "--steps", "2000000", "--csv", csv, "--plot", plot});
  wait_until([&] { return threads_of(run.pid()) > 1; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.signal(GetParam());
  const Outcome o = run.wait();
  EXPECT_TRUE(o.exited(128 + GetParam())) << o.status << o.err;
  EXPECT_NE(o.out.find("interrupted by " + signal_name(GetParam()) + ": 0 of 1 distances finished"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(text_of(csv), old_csv);
  EXPECT_EQ(text_of(plot), old_plot);
  EXPECT_EQ(files(), (std::vector<std::string>{"scan.csv", "scan.png"}));
}

// Once the CSV holds a distance, the signal stops the rest: the table,
// the CSV and the plot of what finished, and 128 + the signal.
TEST_P(Signalled, AfterADistanceKeepsItInTheCsvAndThePlot) {
  const fs::path csv = folder / "scan.csv", plot = folder / "scan.png";
  write_text(csv, old_csv);
  write_text(plot, old_plot);
  Started run(H2QMC_SCAN, {"0.6",       "0.8", "1.0",       "1.2",     "1.4",           "1.6",
                           "--method",  "dmc", "--walkers", "20",      "--replicas",    "1",
                           "--threads", "1",   "--steps",   "2000000", "--max-seconds", "0.3",
                           "--csv",     csv,   "--plot",    plot});
  wait_until([&] { return whole_csv(text_of(csv), csv_header); });
  run.signal(GetParam());
  const Outcome o = run.wait();
  EXPECT_TRUE(o.exited(128 + GetParam())) << o.status << o.err;
  EXPECT_NE(o.out.find("interrupted by " + signal_name(GetParam()) + ": "), std::string::npos)
      << o.out;
  EXPECT_TRUE(whole_csv(text_of(csv), csv_header)) << text_of(csv);
  EXPECT_LT(lines_of(text_of(csv)).size(), 7u) << "not every distance finished";
  EXPECT_TRUE(whole_png(plot));
  EXPECT_EQ(files(), (std::vector<std::string>{"scan.csv", "scan.png"}));
}

INSTANTIATE_TEST_SUITE_P(Command, Signalled, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return signal_name(info.param); });

struct Moment {
  int signal;
  int milliseconds; //!< after the start
};

class AnyMoment : public Command, public ::testing::WithParamInterface<Moment> {};

TEST_P(AnyMoment, LeavesEachFileOldOrWholeAndNothingElse) {
  const auto [signal, milliseconds] = GetParam();
  const fs::path csv = folder / "scan.csv", plot = folder / "scan.png";
  write_text(csv, old_csv);
  write_text(plot, old_plot);
  // Ten distances of some 50 ms each, the CSV written after each.
  Started run(H2QMC_SCAN,
              {"0.5",     "0.7",  "0.9",       "1.1", "1.3",        "1.5", "1.7",       "1.9",
               "2.1",     "2.3",  "--walkers", "20",  "--replicas", "1",   "--threads", "1",
               "--steps", "3000", "--csv",     csv,   "--plot",     plot});
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  run.signal(signal);
  const Outcome o = run.wait();
  // Stopped by the handler, killed before it was in place or (SIGKILL)
  // at once, or finished before the signal came.
  EXPECT_TRUE(o.exited(128 + signal) || o.killed_by(signal) || o.exited(3)) << o.status << o.err;
  const std::string csv_text = text_of(csv);
  EXPECT_TRUE(csv_text == old_csv || whole_csv(csv_text, csv_header)) << csv_text;
  EXPECT_TRUE(text_of(plot) == old_plot || whole_png(plot));
  // Only SIGKILL, in the instant between a new file's link and its rename,
  // leaves anything beside them: that new file, whole, under its drawn name.
  std::vector<std::string> left = files();
  std::erase_if(left, [&](const std::string& name) {
    const bool whole = name.rfind("scan.csv.tmp-", 0) == 0
                           ? whole_csv(text_of(folder / name), csv_header)
                           : name.rfind("scan.png.tmp-", 0) == 0 && whole_png(folder / name);
    return signal == SIGKILL && whole;
  });
  EXPECT_EQ(left, (std::vector<std::string>{"scan.csv", "scan.png"}));
}

std::vector<Moment> moments() {
  std::vector<Moment> all;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL})
    for (int milliseconds : {0, 150, 400, 800})
      all.push_back({signal, milliseconds});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Command, AnyMoment, ::testing::ValuesIn(moments()), [](const auto& info) {
  return signal_name(info.param.signal) + "_at_" + std::to_string(info.param.milliseconds) + "ms";
});

} // namespace
