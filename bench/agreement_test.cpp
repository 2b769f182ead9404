// The program's forms against the straightforward ones of bench/baseline.h,
// bit for bit, beyond the few walkers a record passes through: the reused
// radial values, and the generator held in integer registers and drawn two
// states at a time, over many states and walkers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/baseline.h"
#include "run/params.h"
#include "sampling/rannos.h"
#include "wavefn/trial.h"

namespace {

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Same bits, or NaN in both: the sign of a NaN where two meet is left to the
// register allocation, which differs between the two forms.
bool agree(float a, float b) { return same_bits(a, b) || (std::isnan(a) && std::isnan(b)); }

// The states s whose fold of 16807 s, (p mod 2^31) + p / 2^31, passes m and
// must be reduced, p / 2^31 = q from 16806 down: the rare branch of a draw.
std::vector<double> states_folding_past_m(int count) {
  constexpr std::uint64_t two31 = std::uint64_t(1) << 31;
  std::vector<double> states;
  for (std::uint64_t q = 16806; q > 0 && int(states.size()) < count; --q) {
    // p = q 2^31 + r with r from 2^31 - q to 2^31 - 1, and p a multiple of 16807.
    const std::uint64_t low = q * two31 + two31 - q;
    const std::uint64_t p = (low + 16806) / 16807 * 16807;
    if (p < (q + 1) * two31)
      states.push_back(double(p / 16807));
  }
  return states;
}

TEST(Stream, GaussAndRannosFollowTheDefiningForm) {
  double seed = 76453456.0, defining_seed = seed;
  for (int i = 0; i < 400000; ++i) {
    RandomStream stream(seed);
    baseline::DefiningStream defining{defining_seed};
    ASSERT_TRUE(same_bits(stream.gauss(), defining.gauss())) << "gauss " << i;
    ASSERT_TRUE(same_bits(stream.rannos(), defining.rannos())) << "rannos " << i;
    stream.save();
    ASSERT_EQ(seed, defining_seed) << "draw group " << i;
  }
}

TEST(Stream, FromStatesNearTheEndsAndStatesWhoseFoldPassesM) {
  std::vector<double> starts{1.0, 2.0, 3.0, 2147483644.0, 2147483645.0, 2147483646.0,
                             127773.0, 127774.0};
  const std::vector<double> folding = states_folding_past_m(200);
  ASSERT_EQ(folding.size(), 200u);
  starts.insert(starts.end(), folding.begin(), folding.end());
  for (double start : starts) {
    for (bool gauss_first : {true, false}) {
      double seed = start, defining_seed = start;
      RandomStream stream(seed);
      baseline::DefiningStream defining{defining_seed};
      if (!gauss_first) {
        ASSERT_TRUE(same_bits(stream.rannos(), defining.rannos())) << "from " << start;
      }
      for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(same_bits(stream.gauss(), defining.gauss())) << "from " << start;
      stream.save();
      ASSERT_EQ(seed, defining_seed) << "from " << start;
    }
  }
}

class TrialForms : public ::testing::TestWithParam<float> {
protected:
  void SetUp() override {
    startup();
    set_distance(GetParam());
  }
};

TEST_P(TrialForms, PhiDriftAndElocalAgreeWithTheFromScratchForms) {
  const TrialFunction program;
  const baseline::FromScratch from_scratch;
  std::mt19937 random(20240601);
  std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
  for (int i = 0; i < 20000; ++i) {
    Walker w;
    for (float& c : w) c = coordinate(random);
    ASSERT_TRUE(agree(program.phi(w), from_scratch.phi(w))) << "walker " << i;
    ASSERT_TRUE(agree(program.elocal(w), from_scratch.elocal(w))) << "walker " << i;
    Walker v, v0;
    program.drift(w, v);
    from_scratch.drift(w, v0);
    for (int j = 0; j < 6; ++j)
      ASSERT_TRUE(agree(v[j], v0[j])) << "walker " << i << ", component " << j + 1;
  }
}

TEST_P(TrialForms, AgreeOnProtonsAndAtCoincidingElectrons) {
  const TrialFunction program;
  const baseline::FromScratch from_scratch;
  const float s = pcalc.shalf;
  for (const Walker& w : {Walker{0, 0, -s, 0.3f, 0.2f, 0.1f}, Walker{0.1f, 0.2f, 0.3f, 0, 0, s},
                          Walker{0, 0, -s, 0, 0, s}, Walker{0.2f, -0.1f, 0.4f, 0.2f, -0.1f, 0.4f},
                          Walker{0, 0, 0, 0, 0, 0}}) {
    EXPECT_TRUE(agree(program.phi(w), from_scratch.phi(w)));
    EXPECT_TRUE(agree(program.elocal(w), from_scratch.elocal(w)));
    Walker v, v0;
    program.drift(w, v);
    from_scratch.drift(w, v0);
    for (int j = 0; j < 6; ++j) EXPECT_TRUE(agree(v[j], v0[j])) << "component " << j + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, TrialForms,
                         ::testing::Values(0.74f, 0.3f, 1.4f, 3.0f, 8.0f, 0.0f, -0.5f));

} // namespace
