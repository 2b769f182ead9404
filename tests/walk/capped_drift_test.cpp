#include "walk/capped_drift.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double shalf = 0.37, bohr = 0.52994;

double norm3(const Velocity& v, int e) {
  return std::sqrt(v[e] * v[e] + v[e + 1] * v[e + 1] + v[e + 2] * v[e + 2]);
}

TEST(CappedDrift, LeavesASmallDriftAlone) {
  const std::array<double, 6> position = {0.3, 0.1, 0.2, -0.2, 0.4, -0.6};
  const Velocity v = {0.5, -0.2, 0.1, 0.3, 0.3, -0.4};
  const CappedDrift c = capped_drift(position, v, shalf, bohr, 1e-6);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(c.velocity[k], v[k], 1e-6 * std::fabs(v[k]));
  EXPECT_NEAR(c.ratio, 1.0, 1e-6);
}

// Five Angstrom from the protons a > 0.09 whatever the direction (a tends
// to 0.1 far out), so the drift step |vbar| t stays below sqrt(2 t / a)
// however large v grows.
TEST(CappedDrift, BoundsTheDriftStepOfADivergingVelocity) {
  const std::array<double, 6> position = {5.0, 0.0, 0.0, 0.0, 5.0, 0.5};
  const double t = 0.003;
  for (double speed : {1e2, 1e4, 1e8}) {
    const Velocity v = {speed, 0, 0, 0, -speed, 0};
    const CappedDrift c = capped_drift(position, v, shalf, bohr, t);
    for (int e = 0; e < 6; e += 3) {
      EXPECT_LT(norm3(c.velocity, e) * t, std::sqrt(2 * t / 0.09));
      EXPECT_GT(norm3(c.velocity, e), 0.0);
    }
    EXPECT_LT(c.ratio, 1.0);
  }
}

// Outward from a proton a is larger than inward, so the outward drift is cut more.
TEST(CappedDrift, CutsTheOutwardDriftMoreThanTheInward) {
  const std::array<double, 6> position = {0.0, 0.0, shalf + 0.5, 0.0, 0.0, -shalf - 0.5};
  const double t = 0.01, speed = 20;
  const Velocity outward = {0, 0, speed, 0, 0, -speed};
  const Velocity inward = {0, 0, -speed, 0, 0, speed};
  const CappedDrift out = capped_drift(position, outward, shalf, bohr, t);
  const CappedDrift in = capped_drift(position, inward, shalf, bohr, t);
  EXPECT_LT(norm3(out.velocity, 0), norm3(in.velocity, 0));
  EXPECT_LT(norm3(out.velocity, 3), norm3(in.velocity, 3));
}

TEST(CappedDrift, ZeroVelocityStaysZero) {
  const std::array<double, 6> position = {0.0, 0.0, shalf, 0.0, 0.0, -shalf};
  const CappedDrift c = capped_drift(position, Velocity{}, shalf, bohr, 0.01);
  for (double component : c.velocity)
    EXPECT_EQ(component, 0.0);
  EXPECT_EQ(c.ratio, 1.0);
}

} // namespace
