// The weighted diffusion step.
#include <cmath>
#include <string>
#include <vector>

#include "draws.h"
#include "run/params.h"
#include "sampling/rannos.h"
#include "sampling/tstep.h"
#include "support/digits.h"
#include "wavefn/drift.h"
#include "wavefn/elocal.h"

using testing_support::advanced;
using testing_support::matches_digits;
using testing_support::same_bits;

namespace {

constexpr double after_intens = 1886832811.0;

// An ensemble of nens walkers with room beyond it, and the step's outputs.
struct Step {
  explicit Step(std::vector<Walker> walkers, int spare = 2)
      : config(walkers), weight(walkers.size() + spare, 1.0f),
        xe1(walkers.size() + spare, 7.0f), ze1(xe1), xe2(xe1), ze2(xe1) {
    nparam.nens = int(walkers.size());
    for (int i = 0; i < spare; ++i) config.push_back(spare_walker);
  }
  void run() { tstep(config, weight, energy, xe1, ze1, xe2, ze2); }
  void run(std::vector<Walker>& drifts, bool known) {
    tstep(config, weight, energy, xe1, ze1, xe2, ze2, drifts, known);
  }
  static constexpr Walker spare_walker{7, 7, 7, 7, 7, 7};
  std::vector<Walker> config;
  std::vector<float> weight, xe1, ze1, xe2, ze2;
  float energy = 0;
};

class DiffusionStep : public ::testing::Test {
protected:
  void SetUp() override {
    startup();
    set_distance(0.74f);
    nparam.dseed = after_intens;
  }
};

const Walker walker_a{0.1f, 0.2f, 0.3f, -0.2f, 0.1f, -0.4f};
const Walker walker_b{-0.5f, 0.3f, -0.9f, 0.4f, -0.6f, 1.1f};

TEST_F(DiffusionStep, FirstDeviatesAfterTheEnsemble) {
  double seed = after_intens;
  const std::vector<std::string> expected{"-1.46818", "1.12048", "1.41841",
                                          "1.17403",  "-2.51577", "-0.380108"};
  for (const std::string& g : expected) EXPECT_TRUE(matches_digits(gauss(seed), g));
}

TEST_F(DiffusionStep, MovesByDeviateAndTheDriftBeforeTheMove) {
  pcalc.sigma = 0.05f; // large enough that the deviates show in every bit
  Step step({walker_a});
  Walker v;
  drift(walker_a, v);
  double seed = after_intens;
  Walker expected;
  for (int j = 0; j < 6; ++j)
    expected[j] = float((double(gauss(seed)) * pcalc.sigma + walker_a[j]) + v[j]);
  step.run();
  for (int j = 0; j < 6; ++j) EXPECT_TRUE(same_bits(step.config[0][j], expected[j])) << j + 1;
  EXPECT_EQ(nparam.dseed, seed);
}

TEST_F(DiffusionStep, RecordsThePlotPositionsAndTouchesNothingBeyondNens) {
  Step step({walker_a, walker_b, walker_a});
  step.run();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(step.xe1[k], step.config[k][0]);
    EXPECT_EQ(step.ze1[k], step.config[k][2]);
    EXPECT_EQ(step.xe2[k], step.config[k][3]);
    EXPECT_EQ(step.ze2[k], step.config[k][5]);
  }
  for (int k = 3; k < 5; ++k) {
    EXPECT_EQ(step.config[k], Step::spare_walker);
    for (const auto* a : {&step.weight, &step.xe1, &step.ze1, &step.xe2, &step.ze2})
      EXPECT_EQ((*a)[k], k < 5 && a == &step.weight ? 1.0f : 7.0f);
  }
}

TEST_F(DiffusionStep, DrawsSeventyTwoDeviatesPerWalkerWhateverHappens) {
  for (float sigma : {pcalc.sigma, 0.0f, NAN}) {
    nparam.dseed = after_intens;
    pcalc.sigma = sigma;
    Step step({walker_a, walker_b, {0, 0, 0, 0, 0, 0}});
    step.run();
    EXPECT_EQ(nparam.dseed, advanced(after_intens, 72 * 3)) << "sigma " << sigma;
  }
}

TEST_F(DiffusionStep, EqualLocalEnergiesKeepTheWeights) {
  pcalc.sigma = 0.0f; // identical walkers then move identically
  Step step({walker_a, walker_a, walker_a, walker_a}, 0);
  step.run();
  Walker v;
  drift(walker_a, v);
  Walker moved;
  for (int j = 0; j < 6; ++j) moved[j] = float(double(walker_a[j]) + v[j]);
  EXPECT_NEAR(step.energy, elocal(moved), 1e-5f * std::fabs(step.energy));
  for (float w : step.weight) EXPECT_NEAR(w, 1.0f, 1e-6f);
}

TEST_F(DiffusionStep, TwoWalkersWeightTheirEnergies) {
  pcalc.sigma = 0.0f;
  nparam.dtau = 0.01f; // weight factors far from 1, so the weighting shows
  Step step({walker_a, walker_b}, 0);
  double e[2], f[2];
  for (int k = 0; k < 2; ++k) {
    Walker v, moved;
    drift(step.config[k], v);
    for (int j = 0; j < 6; ++j) moved[j] = float(double(step.config[k][j]) + v[j]);
    e[k] = elocal(moved);
    f[k] = std::exp(-e[k] * nparam.dtau);
  }
  step.run();
  const double total = f[0] + f[1];
  EXPECT_NEAR(step.energy, (f[0] * e[0] + f[1] * e[1]) / total, 1e-5 * std::fabs(e[0]));
  EXPECT_NEAR(step.weight[0], 2 * f[0] / total, 1e-6);
  EXPECT_NEAR(step.weight[1], 2 * f[1] / total, 1e-6);
  EXPECT_NEAR(step.weight[0] + step.weight[1], 2.0f, 1e-6f);
}

TEST_F(DiffusionStep, WeightsThatAllUnderflowGiveNotANumber) {
  nparam.dtau = 1.0e4f; // exp(-dtau E) overflows for E < 0, underflows for E > 0
  pcalc.sigma = 0.0f;
  // Far from both protons the local energy is positive: every factor is 0.
  Step step({{30, 0, 0, -30, 0, 0}, {0, 30, 0, 0, -30, 0}}, 0);
  step.run();
  EXPECT_TRUE(std::isnan(step.energy));
  for (float w : step.weight) EXPECT_TRUE(std::isnan(w));
}

::testing::AssertionResult same_walker(const Walker& a, const Walker& b) {
  for (int j = 0; j < 6; ++j)
    if (auto same = same_bits(a[j], b[j]); !same)
      return same << " (component " << j + 1 << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(DiffusionStep, KnownDriftsAreTakenAsGivenAndLeftAtTheNewPositions) {
  pcalc.sigma = 0.05f;
  Step step({walker_a, walker_b}, 0);
  // Not the drifts at walker_a and walker_b: the step must move by these.
  const Walker given{0.01f, -0.02f, 0.03f, 0.04f, -0.05f, 0.06f};
  std::vector<Walker> drifts{given, given};
  double seed = after_intens;
  std::vector<Walker> expected(2);
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 6; ++j)
      expected[k][j] =
          float((double(gauss(seed)) * pcalc.sigma + step.config[k][j]) + given[j]);
  step.run(drifts, true);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(same_walker(step.config[k], expected[k])) << "walker " << k + 1;
    Walker v;
    drift(step.config[k], v);
    EXPECT_TRUE(same_walker(drifts[k], v)) << "walker " << k + 1;
  }
}

// Every float of a run of carried steps, the first computing its drifts,
// against steps that compute theirs: at 0.74, and where the walkers turn to
// NaNs whose signs the records show.
class CarriedDrifts : public ::testing::TestWithParam<float> {
protected:
  void SetUp() override {
    startup();
    set_distance(GetParam());
    nparam.dseed = after_intens;
  }
};

TEST_P(CarriedDrifts, GiveTheStepsThatComputeTheirDrifts) {
  const float s = pcalc.shalf;
  const std::vector<Walker> start{
      walker_a, walker_b, {0, 0, -s, 0, 0, s}, {0.2f, -0.1f, 0.4f, 0.2f, -0.1f, 0.4f}};
  Step computed(start, 0), carried(start, 0);
  // Garbage: the first step must not take it.
  std::vector<Walker> drifts(start.size(), Walker{7, 7, 7, 7, 7, 7});
  double seed = after_intens;
  for (int i = 1; i <= 6; ++i) {
    nparam.dseed = seed;
    computed.run();
    const double after = nparam.dseed;
    nparam.dseed = seed;
    carried.run(drifts, i > 1);
    EXPECT_EQ(nparam.dseed, after);
    seed = after;
    EXPECT_TRUE(same_bits(carried.energy, computed.energy)) << "step " << i;
    for (std::size_t k = 0; k < start.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "step " << i << ", walker " << k + 1);
      EXPECT_TRUE(same_walker(carried.config[k], computed.config[k]));
      EXPECT_TRUE(same_bits(carried.weight[k], computed.weight[k]));
      EXPECT_TRUE(same_bits(carried.xe2[k], computed.xe2[k]));
      Walker v;
      drift(carried.config[k], v);
      EXPECT_TRUE(same_walker(drifts[k], v));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, CarriedDrifts, ::testing::Values(0.74f, 0.0f, -0.5f));

} // namespace
