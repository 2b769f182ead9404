// Work refused before it starts: each option that makes a run need more
// memory than the machine has is named with its bound, and the bound
// holds: at it the run is accepted, a little beyond it refused. What a run
// needs comes from the settings its tasks run with: the time steps of an
// extrapolation and the correction time count, the length of a walk does
// not, and the walker-steps are the tasks' own.
#include "scan/work_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "scan/defaults.h"
#include "scan/scan_settings.h"
#include "tasks/scan.h"
#include "tasks/task_definition.h"
#include "walk/population.h"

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
    {"correction_time", [](ScanOptions& o) { o.correction_time = 1e9; }, "--correction-time 1e+09",
     "at most", [](ScanOptions& o, double v) { o.correction_time = v; }},
    {"time_step", [](ScanOptions& o) { o.time_step = 1e-12; }, "--dtau 1e-12", "at least",
     [](ScanOptions& o, double v) { o.time_step = v; }},
    {"replicas", [](ScanOptions& o) { o.replicas = 200000000; }, "--replicas 200000000", "at most",
     [](ScanOptions& o, double v) { o.replicas = int(v); }},
    // The distance shortened the step, not --dtau: the correction time is named.
    {"short_distances",
     [](ScanOptions& o) {
       o.distances = {1e-9, 1e-8};
     },
     "--correction-time 10", "at most", [](ScanOptions& o, double v) { o.correction_time = v; }},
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

// Where the distances shortened DMC's step, the line says so: a tiny
// distance's growth factors are its own, not the options'.
TEST(WorkLimits, AStepTheDistanceShortenedIsSaid) {
  ScanOptions o = defaults();
  o.distances = {1e-9, 1e-8};
  const std::optional<std::string> line = beyond_limits(o, memory);
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("; the step shortens with R, to "), std::string::npos) << *line;
  o = defaults();
  o.time_step = 1e-12;
  const std::optional<std::string> short_step = beyond_limits(o, memory);
  ASSERT_TRUE(short_step);
  EXPECT_EQ(short_step->find("shortens"), std::string::npos) << *short_step;
}

// A need of 1e294 GB in a few digits and a power of ten, not in 295 digits.
TEST(WorkLimits, AHugeNeedIsSaidInAFewDigits) {
  ScanOptions o = defaults();
  o.time_step = 1e-300;
  const std::optional<std::string> line = beyond_limits(o, memory);
  ASSERT_TRUE(line);
  EXPECT_LT(line->size(), 250u) << *line;
  EXPECT_NE(line->find("e+294 GB"), std::string::npos) << *line;
}

// A walk keeps a few hundred numbers of its series at any length: a
// billion steps need what a thousand do, and a target makes them fewer.
TEST(WorkLimits, TheLengthOfAWalkNeedsNoMemory) {
  ScanOptions o = defaults();
  const double needed = memory_needed(scan_settings(o));
  for (const std::int64_t steps :
       {std::int64_t(1000), std::int64_t(1000000000), std::int64_t(1000000000000)}) {
    o.steps = steps;
    EXPECT_EQ(memory_needed(scan_settings(o)), needed) << steps;
    EXPECT_FALSE(beyond_limits(o, memory)) << steps;
  }
}

// What changes the memory, and by how much: each running task (one a
// thread, at most one a task) keeps its walkers in two populations at the
// hand-over (walk/population.h), and the growth factors of the
// correction time over its smallest time step.
struct MemoryCase {
  std::string name;
  std::function<void(ScanOptions&)> change;
  double extra; //!< [bytes] beyond the base
};

constexpr double growth_bytes = sizeof(double);
// The base: 2 distances, 2 replicas, 100 walkers on 3 threads: 3 tasks
// run, each with 10/0.04 = 250 growth factors.
const std::vector<MemoryCase> memory_cases{
    {"the_correction_time", [](ScanOptions& o) { o.correction_time = 1000; },
     3 * (25000 - 250) * growth_bytes},
    {"the_smallest_step_of_an_extrapolation", [](ScanOptions& o) { o.extrapolate = true; },
     // tau/4 keeps four times the factors; 12 tasks then, 3 of them running.
     3 * (1000 - 250) * growth_bytes +
         8 * (5 * sizeof(TaskResult) + 2 * sizeof(WalkProgress) + 64)},
    {"more_threads_than_tasks", [](ScanOptions& o) { o.threads = 15; },
     1 * (250 * growth_bytes + 200 * (population_bytes_a_walker + sizeof(std::size_t)))},
    {"the_shortened_default_step", [](ScanOptions& o) { o.time_step_per_bohr = 0.022; },
     // At 0.74 Angstrom, 1.398 bohr: 10 / (0.022 x 1.398) factors, rounded up.
     3 * (std::ceil(10 / (0.022 * 0.74 / 0.529177210903)) - 250) * growth_bytes},
    {"no_dmc",
     [](ScanOptions& o) {
       o.methods = {true, false};
     },
     -3 * (250 * growth_bytes + 100 * (population_bytes_a_walker + sizeof(std::size_t)))},
};

class MemoryOf : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryOf, ComesFromTheTasksSettings) {
  ScanOptions o = default_options();
  o.distances = {0.74, 1.4};
  o.replicas = 2;
  o.walkers = 100;
  o.threads = 3;
  o.time_step_per_bohr = 0; // 0.04 at both distances, as --dtau 0.04 gives
  const double base = memory_needed(scan_settings(o));
  GetParam().change(o);
  EXPECT_NEAR(memory_needed(scan_settings(o)) - base, GetParam().extra, 1.0);
}

INSTANTIATE_TEST_SUITE_P(WorkLimits, MemoryOf, ::testing::ValuesIn(memory_cases),
                         [](const auto& info) { return info.param.name; });

// The walker-steps are the tasks' own, the optimisations and every time
// step of an extrapolation included.
TEST(WorkLimits, WalkerStepsAreTheTasksOwn) {
  ScanOptions o = default_options();
  o.distances = {0.74, 1.4, 2.0};
  o.replicas = 3;
  o.extrapolate = true;
  o.target_error.reset();
  o.steps = 1000;
  const ScanSettings s = scan_settings(o);
  double sum = 0;
  for (const TaskDefinition& task : optimisation_tasks(s))
    sum += double(planned_walker_steps(task));
  for (const TaskDefinition& task : scan_tasks(s))
    sum += double(planned_walker_steps(task));
  EXPECT_EQ(walker_steps_planned(s), sum);
  EXPECT_GT(sum, 3 * 3 * 250 * (1000 + 2000 + 4000)) << "each time step its own length";
}

TEST(WorkLimits, SettingsThatAreTooMuchTogetherAreNamedTogether) {
  ScanOptions o = defaults();
  // Each part alone fits, the three do not, nor any two.
  o.walkers = 600000;        // 3.7 GB on 15 threads
  o.correction_time = 1.6e6; // 4.8 GB of growth factors
  o.replicas = 100000;       // 4.9 GB of results at 14 distances
  const std::optional<std::string> line = beyond_limits(o, memory);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rfind("these settings need about ", 0), 0u) << *line;
  EXPECT_NE(line->find("fewer --walkers, --replicas or --threads"), std::string::npos);
}

TEST(WorkLimits, MoreWalkerStepsThanTheCountersHoldAreRefused) {
  ScanOptions o = defaults();
  o.threads = 1;
  o.walkers = 1000000000;
  o.replicas = 1000000;
  o.steps = 1000000000;
  const std::optional<std::string> line = beyond_limits(o, 1e13);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rfind("these settings take ", 0), 0u) << *line;
  EXPECT_NE(line->find("walker-steps, more than the 9.22e+18 the program counts: fewer --walkers, "
                       "--steps, --replicas or distances"),
            std::string::npos)
      << *line;
}

} // namespace
