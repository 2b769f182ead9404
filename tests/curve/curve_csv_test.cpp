// The CSV file of a curve: what is written reads back to the same bytes, in
// hartree and in eV of CODATA 2018; columns are found by name, so a later
// or reordered column does no harm; a file written before these units (in
// the program's eV and Angstrom, the fixture made by that version) is read
// and converted; marks come from the mark column, or from an older file's
// notes; and each kind of bad input is refused with the line it is on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "curve/curve_csv.h"
#include "reference/literature_units.h"

namespace {

std::vector<CurvePoint> two_rows() {
  CurvePoint vmc;
  vmc.distance = 0.74f;
  vmc.method = CurveMethod::vmc;
  vmc.energy = -1.098;
  vmc.error = 0.00011;
  vmc.exact = -1.1744744;
  vmc.walkers = 250;
  vmc.replicas = 4;
  vmc.steps = 80000;
  vmc.equilibration_steps = 200;
  vmc.walker_steps = 20050000;
  vmc.time_step = 0.5;
  vmc.autocorrelation_time = 3.5;
  vmc.acceptance = 0.8;
  vmc.variance = 0.055;
  vmc.scatter_error = 0.0001;
  vmc.trial = TrialFamily::h2qmc;
  vmc.trial_parameters = {0.25};
  vmc.seed = 4294967295u;
  vmc.note = "optimisation not converged: the best parameters seen";
  CurvePoint dmc = vmc;
  dmc.method = CurveMethod::dmc;
  dmc.energy = std::nan("");
  dmc.error = std::nan("");
  dmc.failed = true;
  dmc.effective_time_step = 0.039;
  dmc.mark = TrustMark::untrusted;
  dmc.note = "population collapsed, \"twice\"";
  return {vmc, dmc};
}

TEST(CurveCsv, WhatIsWrittenReadsBackToTheSameBytes) {
  const std::string text = curve_csv_text(two_rows());
  // -1.098 hartree is -29.8781021 eV, 0.055 hartree^2 40.72527478 eV^2.
  EXPECT_NE(text.find("\n0.74,vmc,1.398397332,-1.098,0.00011,-1.1744744,-29.8781021,"
                      "0.002993252487,-31.95907653,,250,4,80000,200,20050000,0.5,,3.5,0.8,"
                      "40.72527478,0.002721138625,0,h2qmc,0.25,,,,,,,4294967295,optimisation "
                      "not converged: the best parameters seen\n"),
            std::string::npos)
      << text;
  const CsvRead read = read_curve_csv(text);
  ASSERT_TRUE(read.points) << read.problem.message;
  EXPECT_FALSE(read.converted);
  EXPECT_EQ(curve_csv_text(*read.points), text);
  const std::vector<CurvePoint>& points = *read.points;
  EXPECT_EQ(points[1].note, "population collapsed, \"twice\"");
  EXPECT_TRUE(std::isnan(points[1].energy)) << "a failed row has no energy";
  EXPECT_TRUE(points[1].failed);
  EXPECT_EQ(points[1].mark, TrustMark::untrusted);
  EXPECT_EQ(points[0].mark, TrustMark::none) << "a note alone informs";
  EXPECT_EQ(read.lines, (std::vector<int>{2, 3}));
}

TEST(CurveCsv, ColumnsAreFoundByNameAndLaterOnesLeftAlone) {
  const CsvRead read = read_curve_csv("trial_alpha,error_hartree,method,energy_hartree,distance_A\n"
                                      "0.5,0.0001,dmc0,-1.17,0.74\n"
                                      "0.5,0.0002,dmc,-1.16,0.8\n"
                                      "0.5,0.0002,ccsd,-1.16,0.8\n");
  ASSERT_TRUE(read.points) << read.problem.message;
  ASSERT_EQ(read.points->size(), 2u) << "another method, from a later version, is left out";
  const std::vector<CurvePoint>& points = *read.points;
  EXPECT_EQ(points[0].method, CurveMethod::dmc0);
  EXPECT_DOUBLE_EQ(points[1].distance, 0.8);
  EXPECT_DOUBLE_EQ(points[1].energy, -1.16);
  EXPECT_DOUBLE_EQ(points[1].error, 0.0002);
}

std::string fixture() {
  std::ifstream file(CURVE_TEST_DATA "/scan-in-program-units.csv");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Written by h2qmc-scan before its literature units (0.6 0.7 0.74 0.8 1.0
// --extrapolate --steps 2000 --target-error none --walkers 20 --replicas 2):
// its Angstrom is bohr_angstrom of a bohr, its eV 1/hartree_eV of a hartree
// (reference/units.h: 0.52994 and 27.19, not CODATA's 0.52918 and 27.21).
TEST(CurveCsv, AFileInTheProgramsUnitsIsConverted) {
  const std::string text = fixture();
  ASSERT_NE(text.find("dtau_per_eV"), std::string::npos) << "the fixture is missing";
  const CsvRead read = read_curve_csv(text);
  ASSERT_TRUE(read.points) << read.problem.message;
  EXPECT_TRUE(read.converted);
  const std::vector<CurvePoint>& points = *read.points;
  ASSERT_EQ(points.size(), 25u);
  // 0.74,vmc,-31.9173036,0.009794713483,-31.93376148,...,0.01838918708,...,3.462042945,0.025196679
  const CurvePoint& vmc = points[10];
  EXPECT_EQ(vmc.method, CurveMethod::vmc);
  EXPECT_NEAR(vmc.distance_bohr(), 0.74 / bohr_angstrom, 1e-12);
  EXPECT_NEAR(vmc.distance, 0.73893, 1e-5);
  EXPECT_NEAR(vmc.energy, -31.9173036 / hartree_eV, 1e-12);
  EXPECT_NEAR(vmc.error, 0.009794713483 / hartree_eV, 1e-15);
  EXPECT_NEAR(vmc.exact, -31.93376148 / hartree_eV, 1e-12);
  EXPECT_NEAR(vmc.time_step, 0.01838918708 * hartree_eV, 1e-12);
  EXPECT_NEAR(vmc.time_step, 0.5, 1e-8) << "VMC's step, 0.5/hartree";
  EXPECT_NEAR(vmc.variance, 3.462042945 / (hartree_eV * hartree_eV), 1e-12);
  EXPECT_NEAR(vmc.scatter_error, 0.025196679 / hartree_eV, 1e-15);
  EXPECT_EQ(vmc.trial, TrialFamily::optimised);
  const std::span<const TrialParameter> names = family_parameters(vmc.trial);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k].name == "beta_per_A") {
      EXPECT_DOUBLE_EQ(vmc.trial_parameters[k], 0.668789436) << "the program's own parameters";
    }
  }
  EXPECT_EQ(vmc.mark, TrustMark::none);
  // A time step's DMC with a note that it is not reliable, and the line's.
  EXPECT_EQ(points[2].mark, TrustMark::untrusted);
  EXPECT_NEAR(points[2].time_step, 0.02, 1e-9) << "half the default 0.04/hartree";
  EXPECT_EQ(points[4].method, CurveMethod::dmc0);
  EXPECT_EQ(points[4].mark, TrustMark::untrusted);
  EXPECT_EQ(points[14].mark, TrustMark::none);

  // Written again, in the literature's units, it reads back to the same points.
  const CsvRead again = read_curve_csv(curve_csv_text(points));
  ASSERT_TRUE(again.points) << again.problem.message;
  EXPECT_FALSE(again.converted);
  ASSERT_EQ(again.points->size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CurvePoint &a = points[i], &b = (*again.points)[i];
    EXPECT_NEAR(b.distance, a.distance, 1e-7 * a.distance);
    EXPECT_NEAR(b.energy, a.energy, 1e-9 * std::fabs(a.energy));
    EXPECT_EQ(b.mark, a.mark);
    EXPECT_EQ(b.note, a.note);
  }
}

struct NoteCase {
  const char* note;
  TrustMark mark;
};

// The notes the program wrote before it wrote marks.
TEST(CurveCsv, AnOlderFilesMarksFromItsNotes) {
  const NoteCase cases[] = {
      {"", TrustMark::none},
      {"optimisation not converged: the best parameters seen", TrustMark::none},
      {"trial function not optimised: the start's variance is not finite", TrustMark::none},
      {"stopped at the time limit", TrustMark::none},
      {"optimisation kept its start: no step its sample could judge", TrustMark::none},
      {"h2qmc's trial function: the optimised one's VMC variance 0.5 eV\u00b2 and energy "
       "-27.1 eV were not both below its 0.4 and -27.2",
       TrustMark::none},
      {"target 0.0005 eV not reached: step limit 200000", TrustMark::target_missed},
      {"target 0.002 eV not reached: time limit 30 s; stopped at the time limit",
       TrustMark::target_missed},
      {"too few blocks (15 < 16) at the block size the criterion chooses", TrustMark::untrusted},
      {"population collapsed; target 0.002 eV not reached: step limit 1000", TrustMark::untrusted},
      {"failed", TrustMark::untrusted},
  };
  for (const NoteCase& c : cases)
    EXPECT_EQ(mark_of_note(c.note), c.mark) << c.note;
}

struct BadFile {
  const char* name;
  std::string text;
  int line;
  const char* says; //!< part of the message
};

void PrintTo(const BadFile& b, std::ostream* os) {
  *os << b.name;
}

class Refused : public ::testing::TestWithParam<BadFile> {};

TEST_P(Refused, WithItsLine) {
  const CsvRead read = read_curve_csv(GetParam().text);
  EXPECT_FALSE(read.points);
  EXPECT_EQ(read.problem.line, GetParam().line) << read.problem.message;
  EXPECT_NE(read.problem.message.find(GetParam().says), std::string::npos) << read.problem.message;
}

const std::string header = "distance_A,method,energy_hartree,error_hartree\n";

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(
        BadFile{"Empty", "", 0, "not a scan's CSV"},
        BadFile{"NotAScan", "name,age\nann,3\n", 1, "no column distance_A"},
        BadFile{"OldNotAScan", "distance_A,method,energy\n0.7,dmc,-31\n", 1, "no column energy_eV"},
        BadFile{"HeaderOnly", header, 1, "no rows"},
        BadFile{"NonNumber", header + "0.7,dmc,-1.1,0.01\n0.8,dmc,-1.1x,0.01\n", 3,
                "energy_hartree is not a number: '-1.1x'"},
        BadFile{"NegativeError", header + "0.7,dmc,-1.1,-0.01\n", 2, "negative"},
        BadFile{"RepeatedDistance", header + "0.7,dmc,-1.1,0.01\n0.70,dmc,-1.1,0.01\n", 3,
                "0.7 comes twice"},
        BadFile{"ZeroDistance", header + "0,dmc,-1.1,0.01\n", 2, "distance"},
        BadFile{"ShortRow", header + "0.7,dmc,-1.1\n", 2, "3 fields"},
        BadFile{"EnergyWithoutError", header + "0.7,dmc,-1.1,\n", 2, "without its error"},
        BadFile{"ZeroError", header + "0.7,dmc,-1.1,0.01\n0.8,dmc,-1.1,0\n", 3, "is 0"},
        // The columns in other units say again what the record's own say.
        BadFile{"EditedElectronVolts",
                "distance_A,method,energy_hartree,error_hartree,energy_eV\n"
                "0.7,dmc,-1.1,0.01,-20\n",
                2, "energy_eV does not say what its column in hartree says"},
        BadFile{"EditedBohr",
                "distance_A,method,energy_hartree,error_hartree,distance_bohr\n"
                "0.7,dmc,-1.1,0.01,1.4\n",
                2, "distance_bohr does not say"},
        BadFile{"OpenQuote",
                "distance_A,method,energy_hartree,error_hartree,note\n"
                "0.7,dmc,-1.1,0.01,\"a\n",
                2, "not closed"},
        BadFile{"InfiniteEnergy", header + "0.7,dmc,inf,0.01\n", 2, "not a number"},
        BadFile{"BadSeed",
                "distance_A,method,energy_hartree,error_hartree,seed\n"
                "0.7,dmc,-1.1,0.01,-1\n",
                2, "seed"},
        BadFile{"BadMark",
                "distance_A,method,energy_hartree,error_hartree,mark\n"
                "0.7,dmc,-1.1,0.01,?\n",
                2, "mark"},
        // The NUL shows, and the message goes on past it.
        BadFile{"NulInAField", header + std::string("0.7,dmc,-1.1\0x,0.01\n", 21), 2,
                "'-1.1\\x00x'"},
        // Lines ended by a lone CR, as old Mac files end them, are lines.
        BadFile{"CarriageReturnsOnly",
                "distance_A,method,energy_hartree,error_hartree\r"
                "0.7,dmc,-1.1,0.01\r0.7,dmc,-1.2,0.01\r",
                3, "0.7 comes twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program writes reads back: a row whose error could not be had
// (marked !), and the other units' columns, which agree; a blank line
// holds no row.
TEST(CurveCsv, OwnRowsWithoutAnErrorAndBlankLinesRead) {
  const CsvRead read =
      read_curve_csv("distance_A,method,energy_hartree,error_hartree,distance_bohr,energy_eV,mark\n"
                     "0.7,dmc,-1.1,,1.322808287,-29.93252487,!\n"
                     "\n"
                     "0.8,dmc,-1.1,0.01,1.511780900,-29.93252487,\n"
                     "\n");
  ASSERT_TRUE(read.points) << read.problem.line << ": " << read.problem.message;
  ASSERT_EQ(read.points->size(), 2u);
  EXPECT_EQ((*read.points)[0].mark, TrustMark::untrusted);
  EXPECT_EQ((*read.points)[1].mark, TrustMark::none);
}

// A byte-order mark before the header, as some editors write one, is no
// part of the first column's name.
TEST(CurveCsv, AByteOrderMarkIsNoPartOfTheHeader) {
  const CsvRead read = read_curve_csv("\xEF\xBB\xBF" + header + "0.7,dmc,-1.1,0.01\r\n");
  ASSERT_TRUE(read.points) << read.problem.message;
  EXPECT_DOUBLE_EQ((*read.points)[0].distance, 0.7);
}

} // namespace
