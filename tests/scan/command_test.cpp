// h2qmc-scan as a user runs it: a short run's table and CSV file, the same
// bytes on one thread and on three, an extrapolation's rows, a plot cairo
// reads back, files that cannot be written, and Ctrl-C keeping the
// finished rows.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "command.h"
#include "scan/csv.h"

namespace {

using namespace command_testing;
using testing_support::Outcome;
using testing_support::run_with_arguments;
using testing_support::Started;

const std::vector<std::string> short_run = {"0.74",       "1.0", "--walkers", "40",
                                            "--replicas", "2",   "--steps",   "600"};

TEST_F(Command, ShortRunWritesTheTableAndTheSameCsvOnAnyThreads) {
  const fs::path one = folder / "one.csv", three = folder / "three.csv";
  const Outcome a =
      run_with_arguments(H2QMC_SCAN, with(short_run, {"--threads", "1", "--csv", one}));
  const Outcome b =
      run_with_arguments(H2QMC_SCAN, with(short_run, {"--threads", "3", "--csv", three}));
  // So short a run cannot be trusted: status 3, and the rows named.
  ASSERT_TRUE(a.exited(3)) << a.err;
  ASSERT_TRUE(b.exited(3)) << b.err;
  EXPECT_EQ(a.err,
            "h2qmc-scan: cannot be trusted (! in the table, the reasons under it): VMC at 0.74, "
            "1.00 \u00c5; DMC at 0.74, 1.00 \u00c5\n")
      << "no progress when standard error is not a terminal";
  const std::string csv = text_of(one);
  EXPECT_EQ(csv, text_of(three));
  const std::vector<std::string> rows = lines_of(csv);
  ASSERT_EQ(rows.size(), 5u) << csv;
  EXPECT_EQ(rows[0], csv_header);
  EXPECT_EQ(rows[1].rfind("0.74,vmc,", 0), 0u);
  EXPECT_EQ(rows[2].rfind("0.74,dmc,", 0), 0u);
  EXPECT_EQ(rows[4].rfind("1,dmc,", 0), 0u);
  // The table: a header, a row per distance with both methods, the settings.
  const std::vector<std::string> table = lines_of(a.out);
  ASSERT_GE(table.size(), 4u) << a.out;
  EXPECT_NE(table[0].find("E_DMC"), std::string::npos);
  EXPECT_NE(table[1].find("0.74"), std::string::npos);
  EXPECT_NE(a.out.find("seed 1"), std::string::npos);
  EXPECT_NE(a.out.find("walker-steps"), std::string::npos);
  EXPECT_EQ(files(), (std::vector<std::string>{"one.csv", "three.csv"}));
}

TEST_F(Command, ExtrapolationWritesEachTimeStepAndTheLineTheSameOnAnyThreads) {
  const std::vector<std::string> run = {"0.74", "--method",     "dmc", "--walkers",
                                        "30",   "--replicas",   "2",   "--steps",
                                        "300",  "--extrapolate"};
  const fs::path one = folder / "one.csv", three = folder / "three.csv";
  const Outcome a = run_with_arguments(H2QMC_SCAN, with(run, {"--threads", "1", "--csv", one}));
  const Outcome b = run_with_arguments(H2QMC_SCAN, with(run, {"--threads", "3", "--csv", three}));
  // A run this short cannot trust its errors: status 3, said.
  ASSERT_TRUE(a.exited(3)) << a.err;
  ASSERT_TRUE(b.exited(3)) << b.err;
  const std::string csv = text_of(one);
  EXPECT_EQ(csv, text_of(three));
  const std::vector<std::string> rows = lines_of(csv);
  ASSERT_EQ(rows.size(), 5u) << csv;
  for (int t = 1; t <= 3; ++t)
    EXPECT_EQ(rows[t].rfind("0.74,dmc,", 0), 0u) << rows[t];
  EXPECT_EQ(rows[4].rfind("0.74,dmc0,", 0), 0u) << rows[4];
  // One table row (the distance in bohr is its second column), the line's
  // energy; the settings say so.
  const std::size_t row = a.out.find("1.3984");
  ASSERT_NE(row, std::string::npos) << a.out;
  EXPECT_EQ(a.out.find("1.3984", row + 1), std::string::npos) << a.out;
  // energy_eV, the seventh column.
  std::size_t energy = 0;
  for (int column = 0; column < 6; ++column)
    energy = rows[4].find(',', energy) + 1;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.4f", std::stod(rows[4].substr(energy)));
  EXPECT_NE(a.out.find(shown, row), std::string::npos) << shown << "\n" << a.out;
  EXPECT_NE(a.out.find("extrapolated to 0 from dtau to dtau/4"), std::string::npos) << a.out;
  // Two replicas at each of three time steps: six tasks, on three threads.
  EXPECT_NE(b.out.find(" on 3 threads"), std::string::npos) << b.out;
}

// Read back, an extrapolated curve's rows come out as written, and the
// table shows each distance once, at its line's energy, as the run did.
TEST_F(Command, AnExtrapolatedCurveReadsBack) {
  const fs::path csv = folder / "run.csv", back = folder / "back.csv";
  const Outcome run = run_with_arguments(
      H2QMC_SCAN, {"0.4", "0.74", "1.6", "2.6", "--method", "dmc", "--walkers", "30", "--replicas",
                   "2", "--steps", "1000", "--extrapolate", "--csv", csv.string()});
  ASSERT_TRUE(run.exited(3)) << run.err;
  const Outcome read =
      run_with_arguments(H2QMC_SCAN, {"--read", csv.string(), "--csv", back.string()});
  // Its rows marked '!' are marked so read back too, with the same status.
  ASSERT_TRUE(read.exited(3)) << read.err;
  EXPECT_EQ(text_of(back), text_of(csv));
  const std::vector<std::string> ran = lines_of(run.out), again = lines_of(read.out);
  ASSERT_GE(ran.size(), 5u) << run.out;
  ASSERT_GE(again.size(), 5u) << read.out;
  for (std::size_t line = 0; line < 5; ++line)
    EXPECT_EQ(again[line], ran[line]);
}

TEST_F(Command, PlotIsAPictureCairoReadsBack) {
  const fs::path png = folder / "curve.png", svg = folder / "curve.svg";
  for (const fs::path& plot : {png, svg}) {
    const Outcome o = run_with_arguments(H2QMC_SCAN, {"0.74", "--walkers", "20", "--replicas", "2",
                                                      "--steps", "200", "--plot", plot});
    ASSERT_TRUE(o.exited(3)) << o.err;
  }
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 2970);
  EXPECT_EQ(cairo_image_surface_get_height(image), 2100);
  cairo_surface_destroy(image);
  EXPECT_EQ(text_of(svg).rfind("<?xml", 0), 0u);
}

TEST_F(Command, AnUnwritableFileStopsTheRunBeforeItStarts) {
  const fs::path missing = folder / "no-such-folder" / "scan.csv";
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--csv", missing});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "the default run is not started";
  EXPECT_TRUE(o.exited(1));
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(lines_of(o.err).size(), 1u) << o.err;
  EXPECT_EQ(o.err.rfind("h2qmc-scan: cannot write ", 0), 0u) << o.err;
  EXPECT_TRUE(files().empty());
}

TEST_F(Command, BadOptionExitsWithStatusTwo) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--walkers", "1"});
  EXPECT_TRUE(o.exited(2));
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "h2qmc-scan: --walkers takes a whole number of at least 2, not '1'\n");
}

// An --analysis that the distances cannot give is a bad option, said
// before any walk: the run would take 200,000 steps at each distance.
TEST_F(Command, AnAnalysisTheDistancesCannotGiveIsRefusedFirst) {
  const fs::path analysis = folder / "a.csv";
  struct Refused {
    std::vector<std::string> arguments;
    std::string says;
  };
  const Refused cases[] = {
      {{"0.74", "1.4"}, "--analysis cannot be made of these distances: 2 distances"},
      {{"--from", "0.5", "--to", "5", "--points", "12"}, "too coarse a grid"},
      {{"--method", "vmc"}, "not with --method vmc"},
  };
  for (const Refused& c : cases) {
    const Outcome o = run_with_arguments(
        H2QMC_SCAN, with(c.arguments, {"--steps", "200000", "--analysis", analysis.string()}));
    EXPECT_TRUE(o.exited(2)) << o.status << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("h2qmc-scan: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_TRUE(files().empty());
  }
}

// One thread takes the distances in turn, each stopped by its time limit;
// once the CSV holds the first, SIGINT stops the rest.
TEST_F(Command, InterruptKeepsTheFinishedRowsAndExits130) {
  const fs::path csv = folder / "scan.csv";
  Started run(H2QMC_SCAN, {"0.6",           "0.8", "1.0",       "1.2", "1.4",       "1.6",
                           "1.8",           "2.0", "--method",  "dmc", "--walkers", "20",
                           "--replicas",    "1",   "--threads", "1",   "--steps",   "2000000",
                           "--max-seconds", "0.5", "--csv",     csv});
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (lines_of(text_of(csv)).size() < 2 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run.signal(SIGINT);
  const Outcome o = run.wait();
  EXPECT_TRUE(o.exited(130)) << o.err;
  const std::vector<std::string> rows = lines_of(text_of(csv));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_LT(rows.size(), 9u) << "not every distance finished";
  EXPECT_EQ(rows[1].rfind("0.6,dmc,", 0), 0u);
  EXPECT_NE(o.out.find("interrupted by SIGINT: "), std::string::npos) << o.out;
  EXPECT_EQ(files(), std::vector<std::string>{"scan.csv"}) << "no temporary file is left";
}

// A run whose every number can be trusted ends with 0 and says nothing on
// standard error; its summary fits the methods and the one thread it ran on.
TEST_F(Command, TrustedRunExitsZeroAndSaysOnlyWhatApplies) {
  const Outcome vmc = run_with_arguments(H2QMC_SCAN, {"0.74", "--method", "vmc", "--walkers", "20",
                                                      "--replicas", "2", "--steps", "20000",
                                                      "--target-error", "none", "--threads", "1"});
  EXPECT_TRUE(vmc.exited(0)) << vmc.err;
  EXPECT_EQ(vmc.err, "");
  EXPECT_NE(vmc.out.find("\nvmc, 20 walkers x 2 replicas, optimised trial, 20000 steps, seed 1\n"),
            std::string::npos)
      << vmc.out;
  EXPECT_NE(vmc.out.find(" on 1 thread\n"), std::string::npos) << vmc.out;
  for (const std::string& line : lines_of(vmc.out))
    EXPECT_EQ(line.find("\u03c4"), std::string::npos) << line;
}

// However far off the time limit, the run is the one without it, and a
// distance is not stopped at once with a not-a-number reported as success.
class HugeTimeLimit : public Command, public ::testing::WithParamInterface<const char*> {};

TEST_P(HugeTimeLimit, IsNoLimit) {
  const std::vector<std::string> run = {
      "0.74",  "--method", "dmc",  "--walkers",      "50",   "--replicas", "2", "--steps",
      "20000", "--dtau",   "0.03", "--target-error", "none", "--threads",  "2"};
  const fs::path limited = folder / "limited.csv", unlimited = folder / "unlimited.csv";
  const Outcome a =
      run_with_arguments(H2QMC_SCAN, with(run, {"--max-seconds", GetParam(), "--csv", limited}));
  const Outcome b = run_with_arguments(H2QMC_SCAN, with(run, {"--csv", unlimited}));
  EXPECT_TRUE(a.exited(0)) << a.out << a.err;
  EXPECT_TRUE(b.exited(0)) << b.out << b.err;
  EXPECT_EQ(a.out.find("nan"), std::string::npos) << a.out;
  EXPECT_EQ(text_of(limited), text_of(unlimited));
}

INSTANTIATE_TEST_SUITE_P(Command, HugeTimeLimit, ::testing::Values("1e10", "1e20", "1e300"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
