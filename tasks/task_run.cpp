/*
 * Drives one task through its phases, VMC then DMC, one step a call. Only the walk of the current
 * phase exists; when it ends, its result is kept and the walk is destroyed. Saving writes the
 * phase, the results so far and the live walk, and reading rebuilds that walk from the task's
 * definition before filling it from the bytes.
 */
#include "tasks/task_run.h"

#include "model/trial_family.h"
#include "tasks/serialise.h"

namespace {

// DMC's result when its VMC start did not finish.
WalkResult not_started(const WalkResult& vmc) {
  WalkResult dmc;
  // Passes on why VMC stopped, so that DMC is reported as cancelled or failed too.
  dmc.cancelled = vmc.cancelled;
  dmc.failed = vmc.failed;
  if (vmc.failed)
    dmc.note = "not run: VMC failed: " + vmc.note;
  return dmc;
}

} // namespace

TaskRun::TaskRun(const TaskDefinition& task, Unstarted)
    : task_(task), trial_(make_trial(task.settings.trial.family,
                                     Molecule{task.distance, constants::hbm, constants::e2,
                                              task.settings.nuclear_masses},
                                     task.settings.trial.parameters)),
      variational_(task.settings.variational) {
  if (!task.settings.vmc)
    variational_.steps = 0; // only the equilibration that DMC starts from
}

TaskRun::TaskRun(const TaskDefinition& task) : TaskRun(task, Unstarted{}) {
  vmc_.emplace(*trial_, variational_,
               initial_ensemble(*trial_, variational_.walkers, stream(StreamPurpose::start)),
               stream(StreamPurpose::vmc));
}

TaskRun::TaskRun(const TaskDefinition& task, ByteReader& saved) : TaskRun(task, Unstarted{}) {
  saved(*this);
}

// The purpose keeps the draws of the start, VMC and DMC apart within one task; the other parts of
// the key tell tasks apart.
StreamKey TaskRun::stream(StreamPurpose purpose) const {
  return {task_.seed, float(task_.distance), std::uint32_t(task_.replica), purpose,
          std::uint32_t(task_.time_step_index)};
}

bool TaskRun::step(const WalkControl& control) {
  switch (phase_) {
  case Phase::vmc:
    if (vmc_->step(control))
      return true;
    end_vmc();
    // True when DMC has just been set up: its first step is left to the next call.
    return phase_ != Phase::done;
  case Phase::dmc:
    // Set at every step, so a run read back in the middle of DMC reports its phase as well.
    if (control.progress)
      control.progress->in_dmc.store(true, std::memory_order_relaxed);
    if (dmc_->step(control))
      return true;
    result_.dmc = dmc_->result();
    dmc_.reset();
    phase_ = Phase::done;
    return false;
  case Phase::done:
    break;
  }
  return false;
}

void TaskRun::end_vmc() {
  const TaskSettings& settings = task_.settings;
  vmc_result_ = vmc_->result();
  if (settings.vmc)
    result_.vmc = vmc_result_;
  if (settings.dmc && !vmc_result_.failed && !vmc_result_.cancelled) {
    // DMC takes VMC's ensemble, so the VMC walk may be reset only after this.
    dmc_.emplace(*trial_, settings.diffusion, vmc_->ensemble(), stream(StreamPurpose::dmc));
    phase_ = Phase::dmc;
  } else {
    if (settings.dmc)
      result_.dmc = not_started(vmc_result_);
    phase_ = Phase::done;
  }
  vmc_.reset();
}

std::int64_t TaskRun::walker_steps() const {
  // While VMC walks, its count comes from the live walk, since vmc_result_ is filled only when it
  // ends.
  std::int64_t steps =
      phase_ == Phase::vmc ? vmc_->result().walker_steps : vmc_result_.walker_steps;
  if (phase_ == Phase::dmc)
    steps += dmc_->result().walker_steps;
  else if (phase_ == Phase::done && result_.dmc)
    steps += result_.dmc->walker_steps;
  return steps;
}

// Read into walks made from the trial function and the settings alone: the
// population and everything else a step changes come from the bytes.
void TaskRun::make_walk_to_read() {
  // A batch of zero walkers but the right number of particles, enough to construct a walk whose
  // population is then read.
  const auto no_walkers = [&] { return WalkerBatch(trial_->particles().size(), 0); };
  if (phase_ == Phase::vmc)
    vmc_.emplace(*trial_, variational_, no_walkers(), stream(StreamPurpose::vmc));
  if (phase_ == Phase::dmc)
    dmc_.emplace(*trial_, task_.settings.diffusion, no_walkers(), stream(StreamPurpose::dmc));
}

template <class Archive> void TaskRun::serialise(Archive& archive) {
  archive(phase_);
  // Checked before the phase selects a walk: a damaged value would otherwise match none and leave
  // the task without one.
  archive.require(phase_ == Phase::vmc || phase_ == Phase::dmc || phase_ == Phase::done,
                  "a task's phase is none of its walks");
  archive(vmc_result_, result_);
  if constexpr (Archive::reading)
    make_walk_to_read();
  if (phase_ == Phase::vmc)
    archive(*vmc_);
  if (phase_ == Phase::dmc)
    archive(*dmc_);
}

// The template's body is visible only here, so both archives are instantiated for callers
// elsewhere.
template void TaskRun::serialise(ByteWriter&);
template void TaskRun::serialise(ByteReader&);
