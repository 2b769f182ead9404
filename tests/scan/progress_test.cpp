// The progress line of a distance: its stage, its bar and share done,
// reckoned from the walker-steps its error still needs and never shown
// falling, its error against the target and the time left, once known.
#include "scan/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

DistanceProgress at(std::int64_t done, double error) {
  DistanceProgress p;
  p.distance = 0.74;
  p.walker_steps_done = done;
  p.walker_steps_planned = 10'000'000;
  p.energy_error = error;
  p.stage = DistanceStage::dmc;
  return p;
}

TEST(Progress, ErrorFallingAsTheRootOfTheStepsSetsTheSharePlanned) {
  // Twice the target after 1e6: four times the walker-steps in all.
  EXPECT_EQ(expected_walker_steps(at(1'000'000, 0.018), 0.009), 4'000'000);
  // Never more than planned, never fewer than done, and the plan without a target.
  EXPECT_EQ(expected_walker_steps(at(1'000'000, 0.09), 0.009), 10'000'000);
  EXPECT_EQ(expected_walker_steps(at(1'000'000, 0.001), 0.009), 1'000'000);
  EXPECT_EQ(expected_walker_steps(at(1'000'000, 0.018), std::nullopt), 10'000'000);
  EXPECT_EQ(expected_walker_steps(at(0, Estimate::nan), 0.009), 10'000'000);
}

TEST(Progress, LineShowsStageBarErrorTargetAndTimeLeft) {
  const DistanceProgress p = at(2'000'000, 0.009 * std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(share_done(p, 0.009), 0.5);
  EXPECT_EQ(progress_line(p, 0.5, 0.009, 12.0),
            " 0.74 \u00c5 DMC        [############............]  50%  \u03c3 0.0127 eV \u2192 "
            "0.0090  12 s left");
  DistanceProgress early = at(0, Estimate::nan);
  early.stage = DistanceStage::optimising;
  EXPECT_EQ(progress_line(early, 0, std::nullopt, std::nullopt),
            " 0.74 \u00c5 optimising [........................]   0%");
}

// The bar shows the most a distance has reached: an error that rises
// again, and with it the walker-steps expected, does not take it back.
TEST(Progress, TheShareShownOnlyRises) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  ProgressDisplay display(terminal, 0.009, std::nullopt);
  const DistanceProgress half = at(2'000'000, 0.009 * std::sqrt(2.0));
  const DistanceProgress further_but_noisier = at(2'100'000, 0.02);
  EXPECT_LT(share_done(further_but_noisier, 0.009), share_done(half, 0.009));
  display.show(std::span(&half, 1));
  display.show(std::span(&further_but_noisier, 1));
  std::rewind(terminal);
  std::string text;
  for (int c; (c = std::fgetc(terminal)) != EOF;)
    text.push_back(char(c));
  std::fclose(terminal);
  EXPECT_EQ(text.find(" 21%"), std::string::npos) << text;
  EXPECT_NE(text.find(" 50%", text.find(" 50%") + 1), std::string::npos) << text;
}

// With a target, how long a distance takes is known once its DMC error
// is: nothing is said before.
TEST(Progress, SaysNothingOfTimeLeftBeforeItKnows) {
  DistanceProgress vmc = at(2'000'000, Estimate::nan);
  vmc.stage = DistanceStage::vmc;
  EXPECT_FALSE(seconds_left(vmc, 0.009, 10, std::nullopt));
  EXPECT_FALSE(seconds_left(at(2'000'000, Estimate::nan), 0.009, 10, std::nullopt));
  EXPECT_TRUE(seconds_left(at(2'000'000, 0.018), 0.009, 10, std::nullopt));
  // Without one, the plan is the length.
  EXPECT_TRUE(seconds_left(vmc, std::nullopt, 10, std::nullopt));
}

TEST(Progress, TimeLeftGoesAtThePaceSoFarAndNoFurtherThanTheTimeLimit) {
  // A fifth of 1e7 walker-steps in 10 s: 40 s more at that pace.
  const DistanceProgress fifth = at(2'000'000, Estimate::nan);
  EXPECT_DOUBLE_EQ(*seconds_left(fifth, std::nullopt, 10, std::nullopt), 40);
  // A time limit of 30 s ends it in 20, and one of 100 s does not matter.
  EXPECT_DOUBLE_EQ(*seconds_left(fifth, std::nullopt, 10, 30.0), 20);
  EXPECT_DOUBLE_EQ(*seconds_left(fifth, std::nullopt, 10, 100.0), 40);
  // Past the limit, the distance is ending now.
  EXPECT_DOUBLE_EQ(*seconds_left(fifth, std::nullopt, 35, 30.0), 0);
  EXPECT_FALSE(seconds_left(at(0, Estimate::nan), std::nullopt, 0, 30.0));
  EXPECT_FALSE(seconds_left(at(10'000'000, Estimate::nan), std::nullopt, 50, 30.0));
}

} // namespace
