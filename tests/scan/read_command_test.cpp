// h2qmc-scan --read as a user runs it: the exact curve's CSV gives the
// literature's constants in the --analysis file and the table; bad input
// gives one line naming the file and line, status 2, and no file.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "curve/curve_csv.h"
#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;
using testing_support::run_with_arguments;
using testing_support::text_of;
using testing_support::write_text;

// The exact energies at the default 14 distances, errors 1e-6 eV, as a
// scan's CSV file.
std::string exact_csv(int from = 0, int to = 14, int untrusted = 0) {
  std::vector<CurvePoint> points;
  for (int i = from; i < to; ++i) {
    CurvePoint p;
    if (i - from < untrusted)
      p.mark = TrustMark::untrusted;
    p.distance = float(0.4 + 2.6 * i / 13);
    p.method = CurveMethod::dmc;
    p.energy = *exact_energy_hartree(p.distance);
    p.error = hartree_of_eV(1e-6);
    p.exact = p.energy;
    points.push_back(p);
  }
  return curve_csv_text(points);
}

struct AnalysisRow {
  double value, error, fit_error, exact;
  std::string unit, mark;
};

// The fields of a CSV line, a quoted one with its commas.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

double number_or_nan(const std::string& text) {
  return text.empty() ? NAN : std::stod(text);
}

std::map<std::string, AnalysisRow> analysis_of(const std::string& text,
                                               std::vector<std::string>& order) {
  std::map<std::string, AnalysisRow> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "quantity,value,error,fit_error,exact,unit,resamples,mark,why");
  while (std::getline(in, line)) {
    const std::vector<std::string> f = fields_of(line);
    EXPECT_EQ(f.size(), 9u) << line;
    if (f.size() != 9)
      continue;
    order.push_back(f[0]);
    rows[f[0]] = {number_or_nan(f[1]),
                  number_or_nan(f[2]),
                  number_or_nan(f[3]),
                  number_or_nan(f[4]),
                  f[5],
                  f[7]};
  }
  return rows;
}

using ReadCommand = testing_support::TemporaryFolder;

TEST_F(ReadCommand, TheExactCurveGivesTheLiteraturesConstants) {
  const fs::path csv = folder / "exact.csv", analysis = folder / "analysis.csv";
  write_text(csv, exact_csv());
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--read", csv, "--analysis", analysis});
  ASSERT_TRUE(o.exited(0)) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find("What the curve says"), std::string::npos) << o.out;
  std::vector<std::string> order;
  const auto rows = analysis_of(text_of(analysis), order);
  std::vector<std::string> expected = {"R_e", "D_e", "omega_e", "omega_e_x_e",
                                       "ZPE", "D_0", "levels"};
  for (int v = 1; v <= 14; ++v)
    expected.push_back("G_" + std::to_string(v));
  expected.push_back("reduced_mass");
  EXPECT_EQ(order, expected);
  EXPECT_NEAR(rows.at("R_e").value, 1.4011, 0.002);
  EXPECT_EQ(rows.at("R_e").unit, "bohr");
  EXPECT_NEAR(rows.at("D_e").value, 38293.0, 2);
  EXPECT_NEAR(rows.at("ZPE").value, 2180.45, 2);
  EXPECT_NEAR(rows.at("D_0").value, 36112.59, 3);
  EXPECT_NEAR(rows.at("G_1").value, 4163.4, 3);
  EXPECT_EQ(rows.at("levels").value, 15);
  EXPECT_EQ(rows.at("levels").exact, 15);
  EXPECT_EQ(rows.at("D_0").unit, "cm^-1");
  // Points 1e-6 eV off spread D_0 by about 0.006 cm^-1.
  EXPECT_GT(rows.at("D_0").error, 0);
  EXPECT_LT(rows.at("D_0").error, 0.05);
  EXPECT_NEAR(rows.at("D_0").exact, 36112.59, 0.2);
  // The same bytes again.
  const fs::path again = folder / "again.csv";
  ASSERT_TRUE(run_with_arguments(H2QMC_SCAN, {"--read", csv, "--analysis", again, "--threads", "1"})
                  .exited(0));
  EXPECT_EQ(text_of(again), text_of(analysis));
}

// The same curve for heavier nuclei: the analysis, its exact column, the
// table and the plot's levels are those of the molecule named.
TEST_F(ReadCommand, GivesTheConstantsOfTheMoleculeNamed) {
  struct Expected {
    const char* name;
    double reduced_mass, zpe, d_0;
    int levels;
  };
  const fs::path csv = folder / "exact.csv", analysis = folder / "analysis.csv";
  write_text(csv, exact_csv());
  for (const Expected& e : {Expected{"HD", 1223.899, 1891.11, 36401.92, 18},
                            Expected{"D2", 1835.242, 1546.88, 36746.15, 22}}) {
    const Outcome o = run_with_arguments(
        H2QMC_SCAN, {"--read", csv, "--molecule", e.name, "--analysis", analysis});
    ASSERT_TRUE(o.exited(0)) << o.err;
    EXPECT_NE(o.out.find(std::string("What the curve says of ") + e.name), std::string::npos);
    std::vector<std::string> order;
    const auto rows = analysis_of(text_of(analysis), order);
    EXPECT_NEAR(rows.at("reduced_mass").value, e.reduced_mass, 0.001) << e.name;
    EXPECT_EQ(rows.at("reduced_mass").unit, "m_e");
    // 14 points give the fine-grid values within a few cm^-1, the
    // whole table's exact column within 0.1.
    EXPECT_NEAR(rows.at("ZPE").value, e.zpe, 2) << e.name;
    EXPECT_NEAR(rows.at("D_0").value, e.d_0, 3) << e.name;
    EXPECT_NEAR(rows.at("D_0").exact, e.d_0, 0.1) << e.name;
    EXPECT_EQ(rows.at("levels").value, e.levels) << e.name;
    EXPECT_EQ(rows.at("levels").exact, e.levels) << e.name;
  }
}

struct BadInput {
  const char* name;
  std::string text; //!< of the file read; none: no such file
  int line;         //!< the line named
};

void PrintTo(const BadInput& b, std::ostream* os) {
  *os << b.name;
}

class BadRead : public ReadCommand, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadRead, OneLineNamingFileAndLineAndNothingWritten) {
  const BadInput& bad = GetParam();
  const fs::path input = folder / "input.csv";
  if (!bad.text.empty())
    write_text(input, bad.text);
  const Outcome o =
      run_with_arguments(H2QMC_SCAN, {"--read", input, "--analysis", folder / "analysis.csv",
                                      "--plot", folder / "plot.png", "--csv", folder / "out.csv"});
  EXPECT_TRUE(o.exited(2)) << o.err;
  EXPECT_EQ(o.out, "");
  const std::string named = "h2qmc-scan: " + input.string() +
                            (bad.line > 0 ? ":" + std::to_string(bad.line) + ": " : ": ");
  EXPECT_EQ(o.err.rfind(named, 0), 0u) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_EQ(files(),
            bad.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{"input.csv"});
}

// The exact curve's file with one field of one line replaced.
std::string with_field(int line, const std::string& column, const std::string& replacement) {
  std::istringstream in(exact_csv());
  std::string text, row, header;
  std::getline(in, header);
  std::size_t index = 0;
  for (std::size_t start = 0; header.compare(start, column.size() + 1, column + ",") != 0 &&
                              header.compare(start, std::string::npos, column) != 0;
       start = header.find(',', start) + 1)
    ++index;
  text = header + "\n";
  for (int n = 2; std::getline(in, row); ++n) {
    if (n == line) {
      std::vector<std::string> fields;
      std::stringstream split(row);
      for (std::string f; std::getline(split, f, ',');)
        fields.push_back(f);
      if (row.back() == ',')
        fields.push_back("");
      fields.at(index) = replacement;
      row.clear();
      for (std::size_t i = 0; i < fields.size(); ++i)
        row += (i ? "," : "") + fields[i];
    }
    text += row + "\n";
  }
  return text;
}

// The exact curve's file with every row of another method.
std::string with_method(const std::string& method) {
  std::string text = exact_csv();
  for (std::size_t at = 0; (at = text.find(",dmc,", at)) != std::string::npos;)
    text.replace(at, 5, "," + method + ",");
  return text;
}

// The exact curve's file with its first row again, at another time step.
std::string with_second_time_step() {
  const std::string changed = with_field(2, "dtau_per_hartree", "0.02");
  const std::size_t second = changed.find('\n') + 1, third = changed.find('\n', second) + 1;
  return exact_csv() + changed.substr(second, third - second);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadRead,
    ::testing::Values(
        BadInput{"MissingFile", "", 0}, BadInput{"NotAScansCsv", "R,E\n1.4,-1.17\n", 1},
        BadInput{"NonNumber", with_field(4, "energy_hartree", "-1.17a"), 4},
        BadInput{"NegativeError", with_field(5, "error_hartree", "-1e-06"), 5},
        BadInput{"RepeatedDistance", with_field(6, "distance_A", "0.8"), 6},
        BadInput{"UnknownTrialFunction", with_field(7, "trial", "jastrow"), 7},
        // From 0.8 Angstrom on: the lowest point is the first.
        BadInput{"TooFewAroundTheMinimum", exact_csv(2, 14), 2},
        // --analysis of two distances, or of no DMC point at all.
        BadInput{"TwoDistances", exact_csv(0, 2), 2}, BadInput{"VmcAlone", with_method("vmc"), 2},
        BadInput{"AnErrorTheFitCannotWeigh", with_field(5, "error_hartree", "1e300"), 5},
        // An extrapolation's time steps without their line.
        BadInput{"TwoDmcPointsAtOneDistance", with_second_time_step(), 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Any file the program writes is drawn and tabulated: two distances give
// no constants, which is said, and the status is that of the rows.
TEST_F(ReadCommand, TwoDistancesAreDrawnAndTabulated) {
  const fs::path csv = folder / "two.csv", plot = folder / "two.svg";
  write_text(csv, exact_csv(0, 2));
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--read", csv, "--plot", plot});
  EXPECT_TRUE(o.exited(0)) << o.err;
  EXPECT_NE(o.out.find("The curve's constants are not given: 2 DMC points"), std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("What the curve says"), std::string::npos);
  EXPECT_TRUE(fs::file_size(plot) > 0);
}

// Points marked ! are analysed as they stand, and the title says how many.
TEST_F(ReadCommand, TheConstantsSayHowManyOfTheirPointsAreMarked) {
  const fs::path csv = folder / "marked.csv";
  write_text(csv, exact_csv(0, 14, 2));
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--read", csv});
  EXPECT_TRUE(o.exited(3)) << o.err;
  EXPECT_NE(o.out.find("(DMC, 14 points, 2 of them marked ! in the table;"), std::string::npos)
      << o.out;
}

// Written by h2qmc-scan in the program's own units (tests/curve/data): read,
// converted and said so; its rows marked '!' make the status 3.
TEST_F(ReadCommand, AFileInTheProgramsOwnUnitsIsConverted) {
  const fs::path out = folder / "out.csv";
  const Outcome o = run_with_arguments(
      H2QMC_SCAN, {"--read", SCAN_TEST_DATA "/scan-in-program-units.csv", "--csv", out});
  EXPECT_TRUE(o.exited(3)) << o.err;
  EXPECT_NE(o.out.find("converted from the program's own eV and Angstrom"), std::string::npos);
  // 0.74 of the program's Angstrom is 0.7389 of CODATA's, its exact energy
  // -31.93376 of the program's eV -31.95905 of CODATA's.
  EXPECT_NE(o.out.find(" 0.7389  1.3964 "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("-31.9590"), std::string::npos) << o.out;
  EXPECT_EQ(text_of(out).rfind(csv_header, 0), 0u);
}

// Whatever the file, no more is read than a scan's CSV file can hold.
TEST_F(ReadCommand, AnEndlessFileIsRefusedWithOneLine) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--read", "/dev/zero"});
  EXPECT_TRUE(o.exited(2)) << o.err;
  EXPECT_EQ(o.err, "h2qmc-scan: /dev/zero: more than 64 MiB, larger than a scan's CSV file can "
                   "be; not read\n");
}

// Ctrl-C during the analysis of a file read: the bootstrap stops, and so
// does the command, with the signal's status.
TEST_F(ReadCommand, TheAnalysisStopsAtCtrlC) {
  std::vector<CurvePoint> points;
  for (int i = 0; i < 3000; ++i) {
    CurvePoint p;
    p.distance = 0.4 + 2.6 * i / 2999.0;
    p.method = CurveMethod::dmc;
    p.energy = *exact_energy_hartree(p.distance);
    p.error = hartree_of_eV(0.002);
    points.push_back(p);
  }
  const fs::path csv = folder / "many.csv";
  write_text(csv, curve_csv_text(points));
  testing_support::Started read(H2QMC_SCAN, {"--read", csv.string(), "--threads", "1"});
  ASSERT_TRUE(read.wait_for_output("rows of", 30));
  read.signal(SIGINT);
  const Outcome o = read.wait();
  EXPECT_TRUE(o.exited(130)) << o.status << o.err;
  EXPECT_NE(o.out.find("interrupted by SIGINT: the curve's analysis not finished"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("What the curve says"), std::string::npos);
}

TEST_F(ReadCommand, RunSettingsDoNotGoWithRead) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--read", folder / "x.csv", "0.74"});
  EXPECT_TRUE(o.exited(2));
  EXPECT_EQ(o.err, "h2qmc-scan: --read takes its rows from the file: no distances or run settings "
                   "with it\n");
}

} // namespace
