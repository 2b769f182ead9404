// A distance's line to tau = 0 from its time steps set by hand: the
// intercept and what it adds up, and the notes that say when it is not to
// be trusted.
#include <gtest/gtest.h>

#include <cmath>

#include "tasks/extrapolation.h"

namespace {

TimeStepResult at(double tau, double energy, double error, bool reliable = true) {
  TimeStepResult t;
  t.time_step = tau;
  CombinedWalkResult& d = t.dmc;
  d.energy.mean = energy;
  d.energy.error = error;
  d.energy.replicas = 4;
  d.energy.samples = 1000;
  d.energy.weight = 2000;
  d.energy.reliable = reliable;
  d.energy.note = reliable ? "" : "2 of 4 replicas not reliable";
  d.walker_steps = 100000;
  return t;
}

// On the line E = -32 + 40 tau at tau = 1e-3, 5e-4, 2.5e-4 (1/eV).
std::vector<TimeStepResult> on_a_line() {
  return {at(1e-3, -31.96, 0.003), at(5e-4, -31.98, 0.003), at(2.5e-4, -31.99, 0.003)};
}

TEST(Extrapolation, InterceptOfTheLineWithTheWalksOfAllTimeSteps) {
  const TimeStepExtrapolation e = extrapolate_to_zero(on_a_line());
  EXPECT_NEAR(e.dmc.energy.mean, -32.0, 1e-12);
  // Equal errors at x = 1, 1/2, 1/4 (in 1e-3/eV): sqrt(1/3 + (7/12)^2 / (7/24)) = sqrt(1.5).
  EXPECT_NEAR(e.dmc.energy.error, 0.003 * std::sqrt(1.5), 1e-12);
  EXPECT_NEAR(e.line.slope, 40.0, 1e-6);
  EXPECT_TRUE(e.dmc.energy.reliable);
  EXPECT_FALSE(e.dmc.failed);
  EXPECT_EQ(e.dmc.walker_steps, 300000);
  EXPECT_EQ(e.dmc.energy.samples, 3000);
  EXPECT_EQ(e.dmc.energy.replicas, 4);
}

TEST(Extrapolation, AFailedTimeStepFailsTheLine) {
  std::vector<TimeStepResult> steps = on_a_line();
  steps[1].dmc.failed = true;
  steps[1].dmc.note = "population exploded";
  const TimeStepExtrapolation e = extrapolate_to_zero(steps);
  EXPECT_TRUE(e.dmc.failed);
  EXPECT_EQ(e.dmc.note, "a time step failed: population exploded");
  EXPECT_TRUE(std::isnan(e.dmc.energy.mean));
}

TEST(Extrapolation, AnUnreliableTimeStepMakesTheInterceptUnreliable) {
  std::vector<TimeStepResult> steps = on_a_line();
  steps[2] = at(2.5e-4, -31.99, 0.003, false);
  const TimeStepExtrapolation e = extrapolate_to_zero(steps);
  EXPECT_FALSE(e.dmc.failed);
  EXPECT_NEAR(e.dmc.energy.mean, -32.0, 1e-12);
  EXPECT_FALSE(e.dmc.energy.reliable);
  EXPECT_EQ(e.dmc.energy.note, "a time step's error is not reliable: 2 of 4 replicas not reliable");
}

// The middle point 20 errors off the line through the others: chi^2 far
// beyond the 1e-3 tail of one degree of freedom (10.8).
TEST(Extrapolation, PointsOffALineAreSaid) {
  std::vector<TimeStepResult> steps = on_a_line();
  steps[1].dmc.energy.mean += 0.06;
  const TimeStepExtrapolation e = extrapolate_to_zero(steps);
  EXPECT_GT(e.line.chi_squared, 10.8);
  EXPECT_FALSE(e.dmc.energy.reliable);
  EXPECT_EQ(e.dmc.energy.note.rfind("the time steps' energies lie off a line: chi^2 ", 0), 0u)
      << e.dmc.energy.note;
}

} // namespace
