// A task saved between two steps and read back goes on to the very result
// of the task that ran through, wherever the save falls: in either walk's
// equilibration or production, at the passage from VMC to DMC, just before
// a look at the error that ends the walk. What is saved is the whole state:
// written again it is the same bytes, and any part of it is refused.
#include "tasks/task_run.h"

#include <gtest/gtest.h>

#include <random>

#include "support/short_walks.h"
#include "tasks/serialise.h"
#include "tasks/task.h"

namespace {

struct ResumeCase {
  const char* name;
  bool vmc;                           //!< VMC reported
  std::optional<double> target_error; //!< DMC's, per replica [eV]
  bool nuclei_move = false;           //!< H2's protons walking too
};

void PrintTo(const ResumeCase& c, std::ostream* os) {
  *os << c.name;
}

TaskDefinition short_task(const ResumeCase& c) {
  TaskDefinition t{2, 1.1, 1, 17, {}};
  t.settings.vmc = c.vmc;
  t.settings.variational = walk_settings(16, 0.5, 40, 300);
  t.settings.diffusion = walk_settings(16, 0.05, 150, 6000);
  t.settings.diffusion.check_interval = 50;
  t.settings.diffusion.target_error = c.target_error;
  // Its error is first reliable near 4,200 steps, and the target waits for twice that.
  if (c.target_error)
    t.settings.diffusion.steps = 12000;
  if (c.nuclei_move) {
    t.settings.nuclear_masses = {proton_mass, proton_mass};
    t.settings.trial = {TrialFamily::moving_nuclei, {0.766, 0.087}};
    t.distance = 0.766;
    t.settings.diffusion.steps = 1500; // four times the cost of a step: as long a test
  }
  return t;
}

// Every step of the task, counted as TaskRun::step counts them.
std::int64_t steps_through(const TaskDefinition& task, TaskResult& result) {
  TaskRun run(task);
  std::int64_t steps = 1;
  while (run.step({}))
    ++steps;
  result = run.result();
  return steps;
}

class ResumeAt : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeAt, ASavedTaskReadBackEndsAsTheOneThatRanThrough) {
  const TaskDefinition task = short_task(GetParam());
  TaskResult through;
  const std::int64_t steps = steps_through(task, through);
  ASSERT_TRUE(through.dmc && !through.dmc->failed && !through.dmc->cancelled);
  if (GetParam().target_error) {
    ASSERT_EQ(through.dmc->end, WalkEnd::target)
        << "the look that ends the walk is to be resumed over";
  }
  // The passage to DMC, the looks about the end, and moments drawn at random.
  std::vector<std::int64_t> moments = {1, 40, 41, 42, 340, 341, 342, steps - 2, steps - 1};
  std::mt19937_64 draw(5);
  for (int k = 0; k < 12; ++k)
    moments.push_back(std::int64_t(draw() % std::uint64_t(steps - 1)) + 1);

  for (std::int64_t moment : moments) {
    TaskRun first(task);
    for (std::int64_t s = 0; s < moment; ++s)
      ASSERT_TRUE(first.step({})) << "step " << s;
    const std::vector<std::uint8_t> saved = bytes_of(first);
    ByteReader reader(saved, format_version);
    TaskRun resumed(task, reader);
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(bytes_of(resumed), saved) << "read back at " << moment;
    EXPECT_EQ(resumed.walker_steps(), first.walker_steps());
    while (resumed.step({})) {
    }
    EXPECT_EQ(bytes_of(resumed.result()), bytes_of(through)) << "saved at step " << moment;
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, ResumeAt,
                         ::testing::Values(ResumeCase{"BothWalks", true, std::nullopt},
                                           ResumeCase{"DmcOnly", false, std::nullopt},
                                           ResumeCase{"ToATarget", true, 0.35},
                                           ResumeCase{"NucleiMoving", true, std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavedTask, ADoneTaskReadBackIsItsResult) {
  const TaskDefinition task = short_task({"", true, std::nullopt});
  TaskRun run(task);
  while (run.step({})) {
  }
  const std::vector<std::uint8_t> saved = bytes_of(run);
  ByteReader reader(saved, format_version);
  TaskRun resumed(task, reader);
  EXPECT_TRUE(resumed.done());
  EXPECT_FALSE(resumed.step({}));
  EXPECT_EQ(bytes_of(resumed.result()), bytes_of(run_task(task, {})));
}

// Every cut of a saved task runs out in the middle of a value: read back,
// it throws, never leaves a walk half read in a task that would run.
TEST(SavedTask, EveryPartOfASavedTaskIsRefused) {
  const TaskDefinition task = short_task({"", true, std::nullopt});
  TaskRun run(task);
  for (int s = 0; s < 500; ++s)
    run.step({});
  const std::vector<std::uint8_t> saved = bytes_of(run);
  for (std::size_t size = 0; size < saved.size(); size += 1 + size / 64) {
    ByteReader reader(std::span<const std::uint8_t>(saved).first(size), format_version);
    EXPECT_THROW(TaskRun(task, reader), UnreadableBytes) << size << " of " << saved.size();
  }
}

TEST(SavedTask, AFlagThatIsNeitherZeroNorOneIsRefused) {
  const TaskDefinition task = short_task({"", true, std::nullopt});
  std::vector<std::uint8_t> saved = bytes_of(TaskRun(task));
  // The phase, then VMC's result, whose first flag is its estimate's
  // `reliable`, after six doubles, three counts and before its note.
  const std::size_t reliable = 1 + 9 * 8;
  ASSERT_EQ(saved[reliable], 0);
  saved[reliable] = 2;
  ByteReader reader(saved, format_version);
  EXPECT_THROW(TaskRun(task, reader), UnreadableBytes);
}

} // namespace
