// The walk tasks of a scan as one grid: distance by distance, within a
// distance time step by time step (an extrapolation's; one without), within
// a time step replica by replica. The one order scan_tasks makes them in,
// and the one place a task's index and its distance, time step and
// replica are turned into each other.
#pragma once

#include <algorithm>
#include <cstddef>

#include "tasks/task_definition.h"
#include "tasks/task_settings.h"

struct TaskPlace {
  std::size_t distance = 0, time_step = 0, replica = 0;
};

class TaskGrid {
public:
  explicit TaskGrid(const ScanSettings& s)
      : distances_(s.distances.size()),
        time_steps_(std::max<std::size_t>(1, s.extrapolation.size())),
        replicas_(std::size_t(std::max(0, s.replicas))) {}

  std::size_t distances() const { return distances_; }
  std::size_t time_steps() const { return time_steps_; }
  std::size_t replicas() const { return replicas_; }
  std::size_t size() const { return distances_ * per_distance(); }
  std::size_t per_distance() const { return time_steps_ * replicas_; }

  std::size_t index(const TaskPlace& p) const {
    return (p.distance * time_steps_ + p.time_step) * replicas_ + p.replica;
  }
  std::size_t index(const TaskDefinition& task) const {
    return index(TaskPlace{task.distance_index, task.time_step_index, std::size_t(task.replica)});
  }
  TaskPlace place(std::size_t index) const {
    return {index / per_distance(), index / replicas_ % time_steps_, index % replicas_};
  }
  // The first task of a distance, and of one of its time steps.
  std::size_t first(std::size_t distance, std::size_t time_step = 0) const {
    return index(TaskPlace{distance, time_step, 0});
  }

private:
  std::size_t distances_, time_steps_, replicas_;
};
