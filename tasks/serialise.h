// The field lists (byte_archive.h) of the scan's plain values: a task's
// definition and settings, the results of a walk and of a task, a walker's
// positions. A checkpoint and a message between ranks carry them.
//
// Each list holds every field of its type, and a size check beside it
// stops the build when the type gains one the list lacks: a setting left
// out would let a resume with it changed go unnoticed, a result left out
// would be lost on its way to rank 0. Add the field (under its version,
// see byte_archive.h), then the new size.
#pragma once

#include "model/walker_batch.h"
#include "tasks/results.h"
#include "tasks/task_definition.h"

template <class Archive> void serialise(Archive& archive, WalkSettings& s) {
  static_assert(sizeof(WalkSettings) == 80, "a field of WalkSettings is not in its list");
  archive(s.walkers, s.time_step, s.equilibration_steps, s.steps, s.target_error, s.check_interval,
          s.feedback_time, s.correction_time, s.reweighting);
}

template <class Archive> void serialise(Archive& archive, TrialChoice& t) {
  static_assert(sizeof(TrialChoice) == 32, "a field of TrialChoice is not in its list");
  archive(t.family, t.parameters);
}

template <class Archive> void serialise(Archive& archive, LinearMethodSettings& s) {
  static_assert(sizeof(LinearMethodSettings) == 48,
                "a field of LinearMethodSettings is not in its list");
  archive(s.steps, s.shifts, s.least_effective_fraction, s.derivative_step);
}

template <class Archive> void serialise(Archive& archive, OptimisationSettings& s) {
  static_assert(sizeof(OptimisationSettings) == 88,
                "a field of OptimisationSettings is not in its list");
  archive(s.rounds, s.walkers, s.time_step, s.equilibration_steps, s.records, s.record_interval,
          s.linear_method);
}

template <class Archive> void serialise(Archive& archive, TaskSettings& s) {
  static_assert(sizeof(TaskSettings) == 328, "a field of TaskSettings is not in its list");
  archive(s.trial, s.optimisation, s.vmc, s.dmc, s.variational, s.diffusion, s.max_seconds);
  if (archive.version() >= 4)
    archive(s.nuclear_masses);
  if (archive.version() >= 5)
    archive(s.time_step_per_angstrom);
}

template <class Archive> void serialise(Archive& archive, TaskDefinition& t) {
  static_assert(sizeof(TaskDefinition) == 368, "a field of TaskDefinition is not in its list");
  archive(t.distance_index, t.distance, t.replica, t.seed, t.settings, t.time_step_index, t.kind);
}

template <class Archive> void serialise(Archive& archive, Estimate& e) {
  static_assert(sizeof(Estimate) == 112, "a field of Estimate is not in its list");
  archive(e.mean, e.error, e.error_of_error, e.variance_of_data, e.autocorrelation_time, e.weight,
          e.samples, e.block_size, e.blocks, e.reliable, e.note);
}

template <class Archive> void serialise(Archive& archive, NamedEstimate& e) {
  static_assert(sizeof(NamedEstimate) == 144, "a field of NamedEstimate is not in its list");
  archive(e.name, e.estimate);
}

template <class Archive> void serialise(Archive& archive, WalkResult& r) {
  static_assert(sizeof(WalkResult) == 232, "a field of WalkResult is not in its list");
  archive(r.energy, r.variance, r.acceptance, r.effective_time_step, r.steps, r.equilibration_steps,
          r.walker_steps, r.nonfinite_walker_steps, r.end, r.cancelled, r.failed, r.note,
          r.estimates);
  archive.require(r.end <= WalkEnd::time_limit, "a walk's end is none of the ways a walk ends");
}

template <class Archive> void serialise(Archive& archive, SampleEstimate& e) {
  static_assert(sizeof(SampleEstimate) == 24, "a field of SampleEstimate is not in its list");
  archive(e.energy, e.variance, e.variance_error);
}

template <class Archive> void serialise(Archive& archive, SampledEstimate& e) {
  static_assert(sizeof(SampledEstimate) == 32, "a field of SampledEstimate is not in its list");
  archive(e.energy, e.energy_error, e.variance, e.variance_error);
}

// Format 1's optimisation, before the fresh samples and the baseline: its
// estimates were the reweighted ones, without an energy's error.
template <class Archive> void serialise_first_format(Archive& archive, TrialOptimisation& o) {
  SampleEstimate start, end;
  archive(o.parameters, start, end, o.walker_steps, o.improved, o.cancelled, o.failed, o.note);
  o.start = {start.energy, Estimate::nan, start.variance, start.variance_error};
  o.end = {end.energy, Estimate::nan, end.variance, end.variance_error};
  o.ended = o.cancelled || o.failed ? OptimisationEnd::walk_stopped : OptimisationEnd::rounds_used;
}

template <class Archive> void serialise(Archive& archive, TrialOptimisation& o) {
  static_assert(sizeof(TrialOptimisation) == 240,
                "a field of TrialOptimisation is not in its list");
  if (archive.version() < 2)
    return serialise_first_format(archive, o);
  archive(o.parameters, o.start, o.end, o.predicted, o.refused, o.baseline, o.walker_steps,
          o.rounds_kept, o.ended, o.improved, o.fell_back, o.cancelled, o.failed, o.note);
  archive.require(o.ended <= OptimisationEnd::walk_stopped,
                  "an optimisation's end is none of the ways one ends");
}

template <class Archive> void serialise(Archive& archive, TaskResult& r) {
  static_assert(sizeof(TaskResult) == 728, "a field of TaskResult is not in its list");
  archive(r.vmc, r.dmc, r.optimisation);
}
