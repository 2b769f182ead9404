// One task as a value that goes step by step through its walks: VMC from a
// start about the protons, then DMC from VMC's last ensemble. Between any
// two steps it can be saved whole (serialise) and, read back, go on to the
// very result it would have reached without stopping: the walks' streams
// are counters, and everything else they change is in what is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "io/byte_archive.h"
#include "tasks/results.h"
#include "tasks/task_definition.h"
#include "walk/dmc.h"
#include "walk/vmc.h"
#include "walk/walk_control.h"

class TaskRun {
public:
  // From the start: the initial ensemble drawn, VMC about to take its first step.
  explicit TaskRun(const TaskDefinition& task);
  // As serialise wrote it for the same task; throws UnreadableBytes.
  TaskRun(const TaskDefinition& task, ByteReader& saved);
  // The walks keep references to the trial function and the settings.
  TaskRun(const TaskRun&) = delete;
  TaskRun& operator=(const TaskRun&) = delete;

  // One step of the walk under way (or the passage from VMC to DMC); false
  // once the task is done.
  bool step(const WalkControl& control);

  bool done() const { return phase_ == Phase::done; }
  // The task's result, once done.
  const TaskResult& result() const { return result_; }
  // Both walks' walker-steps so far, equilibration included.
  std::int64_t walker_steps() const;

  template <class Archive> void serialise(Archive& archive);

private:
  enum class Phase : std::uint8_t { vmc, dmc, done };
  struct Unstarted {};
  TaskRun(const TaskDefinition& task, Unstarted);
  StreamKey stream(StreamPurpose purpose) const;
  // The walk of the phase, made ready to be read into.
  void make_walk_to_read();
  void end_vmc();

  TaskDefinition task_;
  std::unique_ptr<const TrialWaveFunction> trial_;
  WalkSettings variational_; //!< only VMC's equilibration when VMC is not reported
  Phase phase_ = Phase::vmc;
  std::optional<VmcWalk> vmc_;
  std::optional<DmcWalk> dmc_;
  WalkResult vmc_result_; //!< once VMC has ended, whether reported or not
  TaskResult result_;     //!< the walks that have ended, as reported
};
