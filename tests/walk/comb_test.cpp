#include "walk/comb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct CombCase {
  const char* name;
  std::vector<double> weights;
  std::size_t count;
  double u;
};

class Comb : public ::testing::TestWithParam<CombCase> {};

// Every parent gets floor or ceil of w N / W copies, in order, N in all.
TEST_P(Comb, GivesEachWalkerItsShareInParentOrder) {
  const CombCase& c = GetParam();
  const std::vector<std::size_t> parents = comb(c.weights, c.count, c.u);
  ASSERT_EQ(parents.size(), c.count);
  double total = 0;
  for (double w : c.weights)
    total += w;
  for (std::size_t i = 1; i < parents.size(); ++i)
    EXPECT_LE(parents[i - 1], parents[i]);
  for (std::size_t p = 0; p < c.weights.size(); ++p) {
    const double share = c.weights[p] * double(c.count) / total;
    const auto copies = double(std::count(parents.begin(), parents.end(), p));
    EXPECT_GE(copies, std::floor(share) - 1e-12) << "parent " << p;
    EXPECT_LE(copies, std::ceil(share) + 1e-12) << "parent " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Weights, Comb,
                         ::testing::Values(CombCase{"Equal", {1, 1, 1, 1}, 4, 0.5},
                                           CombCase{"OneHeavy", {5, 0.1, 0.1, 0.1, 0.1}, 5, 0.01},
                                           CombCase{"LastHeavy", {0.1, 0.1, 0.1, 3}, 4, 0.999},
                                           CombCase{"TinyAmongMany", {1e-9, 1, 1e-9, 1, 1}, 5, 0.3},
                                           CombCase{"Grow", {1, 2, 3}, 9, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// In place: the same walkers as the parents, each kept one in its own place.
TEST_P(Comb, InPlaceKeepsEachSurvivorWhereItIs) {
  const CombCase& c = GetParam();
  if (c.count != c.weights.size())
    GTEST_SKIP() << "in place needs as many places as walkers";
  const std::vector<std::size_t> parents = comb(c.weights, c.count, c.u);
  std::vector<std::size_t> copies, source;
  comb_copies(c.weights, c.count, c.u, copies);
  InPlaceScratch scratch;
  in_place_sources(copies, source, scratch);
  for (std::size_t p : parents)
    EXPECT_EQ(source[p], p) << "walker " << p << " moved";
  std::sort(source.begin(), source.end());
  EXPECT_EQ(source, parents);
}

TEST(Comb, DrawsEachParentInProportionToItsWeightOverU) {
  const std::vector<double> weights = {0.3, 1.7, 1.0};
  std::vector<double> copies(3, 0.0);
  constexpr int draws = 1000;
  for (int k = 0; k < draws; ++k)
    for (std::size_t p : comb(weights, 3, (k + 0.5) / draws))
      copies[p] += 1.0 / draws;
  EXPECT_NEAR(copies[0], 0.3, 1e-3);
  EXPECT_NEAR(copies[1], 1.7, 1e-3);
  EXPECT_NEAR(copies[2], 1.0, 1e-3);
}

} // namespace
