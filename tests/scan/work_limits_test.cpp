// Work refused before it starts: each option that makes a run need more
// memory than the machine has is named with its bound, and the bound
// holds: at it the run is accepted, a little beyond it refused.
#include "scan/work_limits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "scan/defaults.h"

namespace {

constexpr double memory = 8e9; //!< [bytes], a small machine

ScanOptions defaults() {
  ScanOptions o = default_options();
  o.threads = 15;
  return o;
}

struct LimitCase {
  std::string name;
  std::function<void(ScanOptions&)> ask;
  std::string option;                            //!< named first in the line
  std::string bound;                             //!< "at most" or "at least"
  std::function<void(ScanOptions&, double)> set; //!< the option to a value
};

const std::vector<LimitCase> limit_cases{
    {"walkers", [](ScanOptions& o) { o.walkers = 2000000000; }, "--walkers 2000000000", "at most",
     [](ScanOptions& o, double v) { o.walkers = int(v); }},
    {"steps", [](ScanOptions& o) { o.steps = 100000000000; }, "--steps 100000000000", "at most",
     [](ScanOptions& o, double v) { o.steps = std::int64_t(v); }},
    {"time_step", [](ScanOptions& o) { o.time_step = 1e-12; }, "--dtau 1e-12", "at least",
     [](ScanOptions& o, double v) { o.time_step = v; }},
    {"replicas", [](ScanOptions& o) { o.replicas = 200000000; }, "--replicas 200000000", "at most",
     [](ScanOptions& o, double v) { o.replicas = int(v); }},
};

class Limit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limit, NamesTheOptionAndABoundThatHolds) {
  const LimitCase& c = GetParam();
  ASSERT_FALSE(beyond_limits(defaults(), memory)) << "the default run fits";
  ScanOptions o = defaults();
  c.ask(o);
  const std::optional<std::string> line = beyond_limits(o, memory);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rfind(c.option + " needs about ", 0), 0u) << *line;
  EXPECT_NE(line->find("more than the 8 GB of this machine"), std::string::npos) << *line;
  const std::size_t at = line->find(": " + c.bound + " ");
  ASSERT_NE(at, std::string::npos) << *line;
  const double bound = std::strtod(line->c_str() + at + c.bound.size() + 3, nullptr);
  c.set(o, bound);
  EXPECT_FALSE(beyond_limits(o, memory)) << "at the bound: " << bound;
  c.set(o, c.bound == "at most" ? bound * 1.01 + 1 : bound / 1.01);
  EXPECT_TRUE(beyond_limits(o, memory)) << "beyond the bound: " << bound;
}

INSTANTIATE_TEST_SUITE_P(WorkLimits, Limit, ::testing::ValuesIn(limit_cases),
                         [](const auto& info) { return info.param.name; });

TEST(WorkLimits, SettingsThatAreTooMuchTogetherAreNamedTogether) {
  ScanOptions o = defaults();
  // Each part alone fits, the three do not.
  o.walkers = 1000000;  // 4.6 GB on 15 threads
  o.steps = 20000000;   // 4.8 GB
  o.time_step = 2.7e-7; // 4.4 GB of growth factors
  const std::optional<std::string> line = beyond_limits(o, memory);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rfind("these settings need about ", 0), 0u) << *line;
  EXPECT_NE(line->find("fewer --walkers, --steps, --replicas or --threads"), std::string::npos);
}

TEST(WorkLimits, MoreWalkerStepsThanTheCountersHoldAreRefused) {
  ScanOptions o = defaults();
  o.threads = 1;
  o.walkers = 1000000000;
  o.replicas = 1000000;
  o.steps = 1000000000;
  const std::optional<std::string> line = beyond_limits(o, 1e13);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "these settings take 1.4e+25 walker-steps, more than the 9.22e+18 the program "
                   "counts: fewer --walkers, --steps, --replicas or distances");
}

} // namespace
