// Distances are labelled with the decimals that show each one's first
// digits and tell them all apart, as few as that takes.
#include "scan/distance_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Labels {
  std::vector<double> distances;
  std::vector<std::string> labels;
};

TEST(DistanceLabel, ShowsEachDistanceAndTellsThemApart) {
  for (const Labels& c : std::vector<Labels>{
           {{0.4, 0.6, 1.4, 3.0}, {"0.40", "0.60", "1.40", "3.00"}},
           {{0.7414, 1.4}, {"0.7414", "1.4000"}},
           {{0.74, 0.740001}, {"0.740000", "0.740001"}},
           // As a float holds them: 0.7857143f is 0.78571432828903...
           {{double(0.4f + 2.6f * 3 / 7), 0.4}, {"1.514", "0.400"}},
           {{1e-9, 1.1e-9}, {"0.0000000010", "0.0000000011"}},
           // Alike at the seven digits a float holds: one distance.
           {{0.74, 0.74000001}, {"0.74", "0.74"}},
       }) {
    const int decimals = distance_decimals(c.distances);
    for (std::size_t k = 0; k < c.distances.size(); ++k)
      EXPECT_EQ(distance_label(c.distances[k], decimals), c.labels[k]) << c.distances[k];
  }
}

} // namespace
