// The task grid against the tasks a scan makes: each task at the index
// its distance, time step and replica give, with and without an
// extrapolation.
#include "tasks/task_grid.h"

#include <gtest/gtest.h>

#include "support/short_walks.h"
#include "tasks/task.h"

namespace {

TEST(TaskGrid, PlacesEveryTaskOfAScanWhereScanTasksPutsIt) {
  for (std::size_t time_steps : {0u, 3u}) {
    ScanSettings s;
    s.distances = {0.6, 0.74, 1.2};
    s.replicas = 2;
    s.task.variational = walk_settings(10, 0.2, 10, 10);
    s.task.diffusion = walk_settings(10, 0.01, 10, 10);
    s.extrapolation.assign(time_steps, s.task.diffusion);
    const TaskGrid grid(s);
    const std::vector<TaskDefinition> tasks = scan_tasks(s);
    ASSERT_EQ(tasks.size(), grid.size());
    EXPECT_EQ(grid.per_distance(), std::max<std::size_t>(1, time_steps) * 2);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const TaskPlace p = grid.place(i);
      EXPECT_EQ(p.distance, tasks[i].distance_index) << i;
      EXPECT_EQ(p.time_step, tasks[i].time_step_index) << i;
      EXPECT_EQ(p.replica, std::size_t(tasks[i].replica)) << i;
      EXPECT_EQ(grid.index(tasks[i]), i);
      EXPECT_EQ(grid.index(p), i);
    }
    EXPECT_EQ(grid.first(2), 2 * grid.per_distance());
  }
}

} // namespace
