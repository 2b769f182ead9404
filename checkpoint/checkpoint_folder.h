// A scan's checkpoint folder: the scan's settings in scan.ckpt, each
// distance's optimisation in optimise-D.ckpt once done, and each walk
// task's state in task-D-R.ckpt (D its distance's index, R its replica;
// task-D-R-T.ckpt at an extrapolation's later time steps T),
// saved every so often as the task runs, when a cancel stops it, and once
// it is done. Opened again for the same scan, the folder resumes it: done
// tasks give their results at once, the others go on from their last
// save, and the results are the bytes of a scan that ran through.
//
// Opening checks everything before any task runs: the settings must be
// this scan's, written by this program, and every task's file whole,
// readable and of its task. Otherwise it throws CheckpointError, never
// resuming into a silently different result.
//
// The run that makes or resumes the folder holds a lock on its file
// `lock` (flock) for as long as it is open, so that a second run on the
// same folder is refused at once instead of writing over the first's
// saves; it then clears the temporary files a killed run left. Over NFS
// the lock holds between machines only where the mount has locking.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "checkpoint/checkpoint_file.h"
#include "tasks/results.h"
#include "tasks/task_definition.h"
#include "tasks/task_grid.h"
#include "tasks/task_settings.h"
#include "walk/walk_control.h"

class CheckpointFolder {
public:
  // folder: made when missing, if create (else it must hold the scan's
  // settings); program: who writes it, "h2qmc-scan 1.0", which a resume
  // must match; every: seconds between saves of a running task. Throws
  // CheckpointError, CheckpointUnwritable for a folder or settings file
  // that cannot be made, CheckpointBusy for a folder that another run
  // holds. Only the folder's maker (create) takes the lock: the other
  // ranks of an MPI job read under their rank 0's.
  CheckpointFolder(std::string folder, const ScanSettings& settings, std::string program,
                   double every, bool create);
  CheckpointFolder(const CheckpointFolder&) = delete;
  CheckpointFolder& operator=(const CheckpointFolder&) = delete;

  // Runs a task from its saved state, saving it every `every` seconds and
  // when control's cancel stops it. The cancel is looked at between steps,
  // where a save can be resumed; a task cancelled before its first step
  // leaves its file as it was. Safe to call for different tasks at once.
  TaskResult run(const TaskDefinition& task, const WalkControl& control);

  std::size_t tasks_done() const { return done_; }           //!< found done when opened
  std::size_t tasks_under_way() const { return under_way_; } //!< found saved, not done
  // The walker-steps of the saved states that tasks have taken up so far,
  // which their progress starts from: what this run did not do itself.
  std::int64_t walker_steps_taken_up() const { return taken_up_.load(); }
  // The first save that failed, if any: the run goes on without it.
  std::optional<std::string> write_error() const;

private:
  void lock();
  void clear_temporaries() const;
  std::string task_file(const TaskDefinition& task) const;
  void check_settings(const ScanSettings& settings, bool create);
  // The saved optimisations and walks, each checked against its task.
  void take_up_tasks(const ScanSettings& settings);
  TaskResult run_optimisation(const TaskDefinition& task, const WalkControl& control);
  void save(const TaskDefinition& task, const class TaskRun& run);
  void save_result(const TaskDefinition& task, const TaskResult& result);
  void write(const TaskDefinition& task, const std::vector<std::uint8_t>& bytes);

  std::string folder_, program_;
  // The lock file's descriptor, closed with its holder, so that a folder
  // refused as it opens does not keep its lock.
  struct HeldLock {
    int descriptor = -1;
    HeldLock() = default;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();
  } lock_;
  double every_;
  TaskGrid grid_;
  std::vector<std::optional<CheckpointPayload>> saved_;  //!< by task, in scan_tasks order
  std::vector<std::optional<TaskResult>> optimisations_; //!< done, by distance
  std::size_t done_ = 0, under_way_ = 0;
  std::atomic<std::int64_t> taken_up_{0};
  mutable std::mutex error_mutex_;
  std::optional<std::string> write_error_; //!< guarded by error_mutex_
};
