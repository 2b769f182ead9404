// The estimates of a walk by name, and the replicas' combined by name: a
// further estimator's series as the energy is (weighted by the replicas'
// weights), a single value as the replicas' mean with its standard error.
#include <gtest/gtest.h>

#include <cmath>

#include "tasks/results.h"

namespace {

Estimate series(double mean, double error, double weight) {
  Estimate e;
  e.mean = mean;
  e.error = error;
  e.error_of_error = error / 10;
  e.weight = weight;
  e.samples = 100;
  e.reliable = true;
  return e;
}

WalkResult walk(double distance_mean, double distance_error, double weight, double fraction) {
  WalkResult w;
  w.energy = series(-31.9, 0.01, weight);
  w.put("electron_distance", series(distance_mean, distance_error, weight));
  w.put("fraction", fraction);
  return w;
}

TEST(WalkResult, PutsTheWalksOwnEstimatesInTheirFieldsAndOthersByName) {
  WalkResult w;
  w.put("variance", 2.5);
  w.put("acceptance", 0.99);
  w.put("fraction", 0.25);
  w.put("fraction", 0.5);
  EXPECT_EQ(w.variance, 2.5);
  EXPECT_EQ(w.acceptance, 0.99);
  ASSERT_EQ(w.estimates.size(), 1u) << "a name put again replaces its estimate";
  ASSERT_NE(w.find("fraction"), nullptr);
  EXPECT_EQ(w.find("fraction")->mean, 0.5);
  EXPECT_EQ(w.find("variance"), nullptr);
}

TEST(CombineWalks, CombinesFurtherEstimatesByName) {
  const std::vector<WalkResult> replicas = {walk(1.0, 0.1, 1, 0.2), walk(2.0, 0.1, 3, 0.4),
                                            walk(1.5, 0.1, 4, 0.6)};
  const CombinedWalkResult c = combine_walks(replicas);
  ASSERT_EQ(c.estimates.size(), 2u);
  const CombinedNamedEstimate &distance = c.estimates[0], &fraction = c.estimates[1];
  EXPECT_EQ(distance.name, "electron_distance");
  EXPECT_TRUE(distance.series);
  // Weighted by the replicas' weights: (1 + 6 + 6) / 8.
  EXPECT_NEAR(distance.combined.mean, 13.0 / 8, 1e-12);
  EXPECT_EQ(distance.combined.replicas, 3);
  EXPECT_EQ(fraction.name, "fraction");
  EXPECT_FALSE(fraction.series);
  EXPECT_NEAR(fraction.value.mean, 0.4, 1e-12);
  EXPECT_NEAR(fraction.value.error, 0.2 / std::sqrt(3.0), 1e-12);
}

// A replica that lacks a name leaves its series a value that is not finite.
TEST(CombineWalks, AReplicaWithoutANameLeavesItsMeanNotFinite) {
  std::vector<WalkResult> replicas = {walk(1.0, 0.1, 1, 0.2), walk(2.0, 0.1, 3, 0.4)};
  replicas[1].estimates.clear();
  const CombinedWalkResult c = combine_walks(replicas);
  ASSERT_EQ(c.estimates.size(), 2u);
  EXPECT_FALSE(c.estimates[0].series);
  EXPECT_TRUE(std::isnan(c.estimates[0].value.mean));
}

} // namespace
