// What a finished distance becomes in the table and the CSV file: the
// exact column only inside the table of exact energies, and a note with a
// marker wherever a number cannot be trusted.
#include <gtest/gtest.h>

#include <cmath>

#include "scan/csv.h"
#include "scan/rows.h"
#include "scan/table.h"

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
    r.replicas.push_back({std::nullopt, w});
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

TEST(Rows, ExactColumnOnlyInsideTheTable) {
  const std::vector<Row> rows = rows_of({distance(0.74, {walk(-31.9, 0.01), walk(-31.92, 0.01)}),
                                         distance(6.0, {walk(-27.2, 0.01), walk(-27.19, 0.01)})},
                                        dmc_only());
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(rows[0].exact);
  EXPECT_NEAR(*rows[0].exact, -31.93376, 1e-4);
  EXPECT_FALSE(rows[1].exact) << "6 Angstrom lies beyond the exact table's 5.3";
  EXPECT_FALSE(deviation_in_sigma(rows[1]));
  EXPECT_TRUE(rows[0].trusted);
  const std::string csv = csv_text(rows, 0.25, 1);
  // The far row's exact field is empty: "...,error,,walkers,...".
  EXPECT_NE(csv.find("\n6,dmc,-27.195,0.007071067812,,100,2,"), std::string::npos) << csv;
}

TEST(Rows, UntrustedNumbersCarryANoteAndAMarker) {
  DistanceResult failed = distance(1.0, {walk(-31.0, 0.01), walk(-31.0, 0.01)});
  failed.dmc->failed = true;
  failed.dmc->note = "population collapsed";
  const DistanceResult unreliable =
      distance(1.2, {walk(-31.5, 0.01, false), walk(-31.5, 0.01, false)});
  const std::vector<Row> rows = rows_of({failed, unreliable}, dmc_only());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].trusted);
  EXPECT_EQ(rows[0].note, "population collapsed");
  EXPECT_FALSE(rows[1].trusted);
  EXPECT_FALSE(rows[1].note.empty());
  const std::string table = table_text(rows, false, true);
  EXPECT_NE(table.find("!"), std::string::npos) << table;
  EXPECT_NE(table.find("population collapsed"), std::string::npos) << table;
  const std::string csv = csv_text(rows, 0.25, 1);
  EXPECT_NE(csv.find("population collapsed"), std::string::npos);
}

TEST(Rows, UnfinishedDistancesAreLeftOut) {
  DistanceResult unfinished = distance(0.8, {walk(-31.9, 0.01)});
  unfinished.complete = false;
  EXPECT_TRUE(rows_of({unfinished}, dmc_only()).empty());
}

} // namespace
