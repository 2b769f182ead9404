// What a run says of itself: why it stopped, named as the rank got it, and
// the walker-steps it counts, the optimisations of finished distances
// with the rows.
#include "scan/run_report.h"

#include "reference/literature_units.h"
#include "scan/trial_report.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct Stop {
  int signal;
  bool requested, in_mpi_job;
  std::size_t finished;
  std::string line;
};

TEST(StoppedLine, SaysWhatStoppedTheRun) {
  for (const Stop& s :
       {Stop{0, false, false, 3, ""},
        Stop{SIGINT, true, false, 1,
             "interrupted by SIGINT: 1 of 3 "
             "distances finished"},
        Stop{SIGHUP, true, true, 0, "interrupted by SIGHUP: 0 of 3 distances finished"},
        Stop{SIGTERM, true, false, 2, "interrupted by SIGTERM: 2 of 3 distances finished"},
        Stop{SIGTERM, true, true, 2,
             "interrupted by SIGTERM (as mpirun sends every rank for its own Ctrl-C, SIGTERM or "
             "SIGHUP): 2 of 3 distances finished"},
        Stop{0, true, false, 1, "stopped: 1 of 3 distances finished"},
        Stop{0, false, true, 1, "interrupted on another rank: 1 of 3 distances finished"}})
    EXPECT_EQ(stopped_line(s.signal, s.requested, s.finished, 3, s.in_mpi_job), s.line) << s.line;
}

TEST(WalkerSteps, CountTheRowsShownAndTheFinishedOptimisations) {
  std::vector<CurvePoint> shown(2);
  shown[0].walker_steps = 1000;
  shown[1].walker_steps = 250;
  std::vector<DistanceResult> results(3);
  results[0].complete = true;
  results[0].optimisation.emplace().walker_steps = 40;
  results[1].complete = false; // stopped: its walks are not in the rows either
  results[1].optimisation.emplace().walker_steps = 7;
  results[2].complete = true; // h2qmc's function, not optimised
  EXPECT_EQ(walker_steps_of(shown, results), 1290);
}

// --verbose's lines name each distance as the table does: two that two
// decimals print alike are told apart.
TEST(TrialReport, TellsCloseDistancesApart) {
  std::vector<DistanceResult> results(3);
  const double distances[] = {0.74, 0.7400013, 1.4};
  for (std::size_t k = 0; k < results.size(); ++k) {
    results[k].distance = distances[k] / literature_length(1.0);
    results[k].trial = TrialFamily::h2qmc;
    results[k].trial_parameters = {0.6};
  }
  const std::string text = trial_report_text(results);
  for (const char* label : {"  0.740000 \u00c5 ", "  0.740001 \u00c5 ", "  1.400000 \u00c5 "})
    EXPECT_NE(text.find(label), std::string::npos) << label << " in\n" << text;
}

} // namespace
