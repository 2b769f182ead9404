// What a finished distance becomes in the table and the CSV file: the
// walks' program units turned into the literature's, the exact column from
// the exact table's first point on, a note with a mark wherever a number
// cannot be trusted, columns that never touch, and an extrapolation's time
// steps in the CSV file with their line at tau = 0 everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "scan/csv.h"
#include "scan/line_wrap.h"
#include "scan/rows.h"
#include "scan/table.h"
#include "tasks/extrapolation.h"
#include "tasks/walk_defaults.h"

namespace {

WalkResult walk(double mean, double error, bool reliable = true) {
  WalkResult w;
  w.energy.mean = mean;
  w.energy.error = error;
  w.energy.error_of_error = error / 10;
  w.energy.weight = 1000;
  w.energy.samples = 1000;
  w.energy.reliable = reliable;
  w.energy.autocorrelation_time = 40;
  w.variance = 60;
  w.acceptance = 0.99;
  w.effective_time_step = 3.6e-4;
  w.steps = 1000;
  w.walker_steps = 100000;
  return w;
}

DistanceResult distance(double d, std::vector<WalkResult> dmc) {
  DistanceResult r;
  r.distance = d;
  r.complete = true;
  for (const WalkResult& w : dmc)
    r.replicas.push_back({std::nullopt, w, std::nullopt});
  r.dmc = combine_walks(dmc);
  return r;
}

ScanSettings dmc_only() {
  ScanSettings s;
  s.task.vmc = false;
  s.task.diffusion.walkers = 100;
  s.task.diffusion.time_step = 3.7e-4;
  return s;
}

// The walks ran at the program's length for the user's distance: the
// point gives the user's distance back, and every energy in hartree.
TEST(Rows, TheProgramsUnitsBecomeTheLiteratures) {
  const double user = 0.74, program = program_length(user);
  const std::vector<CurvePoint> rows =
      rows_of({distance(program, {walk(-31.9, 0.01), walk(-31.92, 0.01)})}, dmc_only());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].distance, user, 1e-14);
  EXPECT_NEAR(program, 0.74 / 0.529177210903 * 0.529940, 1e-6);
  EXPECT_NEAR(rows[0].energy, -31.91 / hartree_eV, 1e-12);
  EXPECT_NEAR(rows[0].time_step, 3.7e-4 * hartree_eV, 1e-15);
  // The exact energy at 0.74 Angstrom, 1.39839 bohr: -1.1744744 hartree,
  // -31.95916 eV of CODATA 2018.
  EXPECT_NEAR(eV_of_hartree(rows[0].exact), -31.95916, 1e-4);
}

// An optimisation that fell back to h2qmc's own function says so on both
// of the distance's rows, which walked with it: DMC at its own time step.
TEST(Rows, AFallBackIsSaidOnEveryRowThatWalkedWithIt) {
  ScanSettings s = dmc_only();
  s.distances = {program_length(6.0)};
  s.task.vmc = true;
  s.task.trial.family = TrialFamily::optimised;
  s.task.time_step_per_angstrom = 1; // the default's bound: none at 6 Angstrom
  DistanceResult d = distance(s.distances[0], {walk(-27.2, 0.001), walk(-27.2, 0.001)});
  for (TaskResult& replica : d.replicas)
    replica.vmc = walk(-27.1, 0.001);
  d.vmc = combine_walks({walk(-27.1, 0.001), walk(-27.1, 0.001)});
  d.trial = TrialFamily::h2qmc;
  d.trial_parameters = {0.25};
  d.optimisation.emplace();
  d.optimisation->fell_back = true;
  d.optimisation->improved = true;
  const std::vector<CurvePoint> rows = rows_of({d}, s);
  ASSERT_EQ(rows.size(), 2u);
  for (const CurvePoint& row : rows) {
    EXPECT_NE(row.note.find("h2qmc's trial function at its own time step"), std::string::npos)
        << row.note;
    EXPECT_EQ(row.trial, TrialFamily::h2qmc);
  }
  EXPECT_NEAR(rows[1].time_step,
              3.7e-4 * hartree_eV * walk_defaults::h2qmc_time_step_per_hartree /
                  walk_defaults::time_step_per_hartree,
              1e-15);
}

TEST(Rows, ExactColumnFromTheTablesFirstPointOn) {
  const std::vector<CurvePoint> rows =
      rows_of({distance(program_length(0.1), {walk(-2.9, 0.01), walk(-2.92, 0.01)}),
               distance(program_length(6.0), {walk(-27.2, 0.01), walk(-27.19, 0.01)})},
              dmc_only());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(std::isnan(rows[0].exact)) << "0.1 Angstrom lies below the exact table's 0.2 bohr";
  EXPECT_FALSE(deviation_in_sigma(rows[0]));
  // Beyond the table's 11 bohr, its long-range tail: two atoms, less a
  // dispersion of 3.7e-6 hartree at 11.34 bohr and a little exchange.
  EXPECT_NEAR(rows[1].exact, -1.0000038, 1e-7);
  EXPECT_TRUE(rows[1].trusted());
  const std::string csv = csv_text(rows);
  // The near row's exact fields are empty: "...,error,,energy_eV,error_eV,,mark,...".
  EXPECT_NE(csv.find("\n0.1,dmc,0.1889726125,-0.1070250688,0.0002600623777,,-2.912300485,"
                     "0.007076657808,,,100,2,"),
            std::string::npos)
      << csv;
}

TEST(Rows, UntrustedNumbersCarryANoteAndAMarker) {
  DistanceResult failed = distance(1.0, {walk(-31.0, 0.01), walk(-31.0, 0.01)});
  failed.dmc->failed = true;
  failed.dmc->note = "population collapsed";
  failed.dmc->distrust = distrust_of(*failed.dmc);
  const DistanceResult unreliable =
      distance(1.2, {walk(-31.5, 0.01, false), walk(-31.5, 0.01, false)});
  const std::vector<CurvePoint> rows = rows_of({failed, unreliable}, dmc_only());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].trusted());
  EXPECT_EQ(rows[0].note, "population collapsed");
  EXPECT_FALSE(rows[1].trusted());
  EXPECT_FALSE(rows[1].note.empty());
  const std::string table = table_text(rows, false, true);
  EXPECT_NE(table.find("!"), std::string::npos) << table;
  EXPECT_NE(table.find("population collapsed"), std::string::npos) << table;
  const std::string csv = csv_text(rows);
  EXPECT_NE(csv.find("population collapsed"), std::string::npos);
}

// A DMC row whose error is above the target asked for: the note says what
// kept it there, a limit that stopped its replicas short or their
// combination.
struct TargetCase {
  std::string name;
  std::optional<double> target;      //!< asked for [eV]
  std::optional<double> max_seconds; //!< [s]
  double replica_error;              //!< [eV], two replicas of equal weight
  std::int64_t replica_steps;        //!< of 1000 at most
  bool reached;                      //!< each replica its share of the target
  bool reliable;
  std::string note;
};

const std::vector<TargetCase> target_cases{
    {"step_limit", 0.005, std::nullopt, 0.01, 1000, false, true,
     "target 0.005 eV not reached: step limit 1000"},
    {"time_limit", 0.005, 30.0, 0.01, 600, false, true,
     "target 0.005 eV not reached: time limit 30 s"},
    // Each replica at its share, yet combined above the target (by far
    // more than the few per cent of unequal lengths, to tell): said too,
    // the walks' 0.007071 of the program's eV in CODATA's.
    {"each_replica_reached_its_share", 0.005, std::nullopt, 0.01, 1000, true, true,
     "target 0.005 eV not reached: the replicas combined to 0.007077 eV"},
    {"reached", 0.005, std::nullopt, 0.003, 400, true, true, ""},
    {"no_target", std::nullopt, std::nullopt, 0.01, 1000, false, true, ""},
    {"untrusted_as_well", 0.005, std::nullopt, 0.01, 1000, false, false,
     "2 of 2 replicas not reliable; target 0.005 eV not reached: step limit 1000"},
};

class MissedTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MissedTarget, CarriesANoteAndAMark) {
  const TargetCase& c = GetParam();
  ScanSettings s = dmc_only();
  s.replicas = 2;
  s.task.diffusion.steps = 1000;
  s.task.max_seconds = c.max_seconds;
  if (c.target)
    s.task.diffusion.target_error = walk_defaults::replica_target(*c.target, 2);
  std::vector<WalkResult> walks(2, walk(-31.9, c.replica_error, c.reliable));
  for (WalkResult& w : walks) {
    w.steps = c.replica_steps;
    w.end = c.reached ? WalkEnd::target : c.max_seconds ? WalkEnd::time_limit : WalkEnd::steps;
  }
  const std::vector<CurvePoint> rows = rows_of({distance(program_length(0.74), walks)}, s);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].note, c.note);
  EXPECT_EQ(rows[0].mark == TrustMark::target_missed,
            c.reliable && c.note.find("target") != std::string::npos);
  EXPECT_EQ(rows[0].trusted(), c.reliable);
  const std::string table = table_text(rows, false, true);
  const std::string mark = !c.reliable ? "!" : c.note.empty() ? "" : "*";
  if (!mark.empty())
    EXPECT_NE(table.find("0.0071 " + mark), std::string::npos) << table;
  else
    EXPECT_EQ(table.find_first_of("!*"), std::string::npos) << table;
}

INSTANTIATE_TEST_SUITE_P(Rows, MissedTarget, ::testing::ValuesIn(target_cases),
                         [](const auto& info) { return info.param.name; });

// Whatever the numbers and notes, the table fits 100 columns, and a "nan"
// error keeps its column's plus-minus signs in line.
TEST(Rows, TableFitsOneHundredColumnsAndKeepsItsSignsInLine) {
  WalkResult odd = walk(-31.2057, Estimate::nan, false);
  odd.energy.note = "no block size meets the criterion: correlated over the whole series, the "
                    "error a lower bound, and a note long enough to need a third line of its own";
  const std::vector<CurvePoint> rows =
      rows_of({distance(0.74, {walk(-31.9, 0.01), walk(-31.92, 0.01)}),
               distance(1.4, {odd, walk(-29.4, 0.01)})},
              dmc_only());
  const std::string table = table_text(rows, false, true);
  std::vector<std::size_t> signs;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(columns(line), terminal_columns) << line;
    if (const std::size_t sign = line.find("\u00b1"); sign != std::string::npos)
      signs.push_back(columns(line.substr(0, sign)));
  }
  ASSERT_EQ(signs.size(), 2u) << table;
  EXPECT_EQ(signs[0], signs[1]) << table;
  EXPECT_NE(table.find("\u00b1    nan !"), std::string::npos) << table;
}

// Each cell of the table read back as the number it shows: far distances
// (two digits before the point in bohr) run into no neighbour, an error of
// 4e-5 eV shows two digits, and 0.74 and 0.740001 are two rows.
TEST(Rows, TableCellsNeverTouchAndShowWhatTellsThemApart) {
  std::vector<DistanceResult> results;
  for (double d : {0.74, 0.740001, 6.0, 10.0})
    results.push_back(distance(program_length(d), {walk(-27.5, 5.6e-5), walk(-27.5, 5.6e-5)}));
  const std::string table = table_text(rows_of(results, dmc_only()), false, true);
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  for (const double angstrom : {0.74, 0.740001, 6.0, 10.0}) {
    ASSERT_TRUE(std::getline(in, line)) << table;
    std::istringstream cells(line);
    double r = 0, r_bohr = 0, energy = 0, error = 0, exact = 0;
    std::string plus_minus;
    cells >> r >> r_bohr >> energy >> plus_minus >> error >> exact;
    ASSERT_FALSE(cells.fail()) << line;
    EXPECT_EQ(plus_minus, "\u00b1") << line;
    EXPECT_NEAR(r, angstrom, 1e-9) << line;
    EXPECT_NEAR(r_bohr, angstrom / 0.529177210903, 1e-6) << line;
    EXPECT_NEAR(energy, -27.5 * 27.211386245988 / hartree_eV, 1e-6) << line;
    EXPECT_NEAR(error, 4e-5, 1e-6) << line;
    EXPECT_NE(line.find("0.000040"), std::string::npos) << line;
    EXPECT_NEAR(exact, eV_of_hartree(*exact_energy_hartree(angstrom)), 1e-6) << line;
  }
}

TEST(Rows, UnfinishedDistancesAreLeftOut) {
  DistanceResult unfinished = distance(0.8, {walk(-31.9, 0.01)});
  unfinished.complete = false;
  EXPECT_TRUE(rows_of({unfinished}, dmc_only()).empty());
}

// Three time steps at 0.74 Angstrom on the line E = -31.93 + 40 tau.
DistanceResult extrapolated(const ScanSettings& s) {
  DistanceResult r;
  r.distance = program_length(0.74);
  r.complete = true;
  for (const WalkSettings& w : s.extrapolation) {
    const double e = -31.93 + 40 * w.time_step;
    std::vector<WalkResult> replicas{walk(e - 0.002, 0.004), walk(e + 0.002, 0.004)};
    for (WalkResult& replica : replicas) {
      replica.steps = w.steps;
      replica.equilibration_steps = w.equilibration_steps;
    }
    r.time_steps.push_back({w.time_step, replicas, combine_walks(replicas)});
  }
  r.replicas = {{std::nullopt, r.time_steps[0].replicas[0], std::nullopt},
                {std::nullopt, r.time_steps[0].replicas[1], std::nullopt}};
  r.dmc = r.time_steps[0].dmc;
  r.zero_time_step = extrapolate_to_zero(r.time_steps);
  return r;
}

TEST(Rows, AnExtrapolationKeepsEachTimeStepAndAddsItsLineAtZero) {
  ScanSettings s = dmc_only();
  WalkSettings first = s.task.diffusion;
  first.steps = 1000;
  first.equilibration_steps = 100;
  s.extrapolation = extrapolation_walks(first);
  const std::vector<CurvePoint> rows = rows_of({extrapolated(s)}, s);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t t = 0; t < 3; ++t) {
    EXPECT_EQ(rows[t].method, CurveMethod::dmc);
    EXPECT_DOUBLE_EQ(rows[t].time_step, s.extrapolation[t].time_step * hartree_eV);
    EXPECT_EQ(rows[t].steps, 2 * s.extrapolation[t].steps);
  }
  const CurvePoint& zero = rows[3];
  EXPECT_EQ(zero.method, CurveMethod::dmc0);
  EXPECT_EQ(zero.time_step, 0);
  EXPECT_NEAR(zero.energy, -31.93 / hartree_eV, 1e-9);
  EXPECT_EQ(zero.steps, 2 * (1000 + 2000 + 4000));
  EXPECT_EQ(zero.equilibration_steps, 100 + 200 + 400);
  EXPECT_EQ(zero.walker_steps, 6 * 100000);
  EXPECT_TRUE(zero.trusted()) << zero.note;
  // In the file: dtau 0 and no tau_eff for the line.
  const std::string csv = csv_text(rows);
  EXPECT_NE(csv.find("\n0.74,dmc0,1.398397332,-1.174333487,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",600000,0,,,,,,0,h2qmc,,,,,,,,1,\n"), std::string::npos) << csv;
  // The table and the picture show the line's energy as DMC's.
  const std::vector<CurvePoint> best = best_points(rows);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].method, CurveMethod::dmc);
  EXPECT_EQ(best[0].energy, zero.energy);
  EXPECT_NE(table_text(best, false, true).find("-31.9552"), std::string::npos)
      << table_text(best, false, true);
}

} // namespace
