// What VMC and DMC keep alike of a walk's course: the steps taken, the
// walker-steps counted and shown, the non-finite ones that fail a walk, the
// estimators, the production series with its stopping rule, and the result
// so far. A walk moves its population and works out its step's energy;
// the course does the rest of the step and makes the result. Where nuclei
// move, the energy's blocks are at least nuclear_blocks of their distance's
// correlation times long: the energy has a weak slow part tied to the
// distance that the blocking criterion stops short of (blocks of some 5
// times the 1/(E(v=1) - E(v=0)) of H2, 256/hartree, meet the scatter of
// independent runs where the criterion's 32 to 64 fall short).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "walk/estimator.h"
#include "walk/stopping_rule.h"
#include "walk/walk_control.h"
#include "walk/walk_result.h"
#include "walk/walk_series.h"
#include "walk/walk_settings.h"

inline constexpr double nuclear_blocks = 3; //!< correlation times 1 + 2 sum rho, about 6 1/gap

// More walker-steps with a non-finite local energy than this fail the walk:
// a few are a trial function's rounding far out, more are a fault.
inline constexpr std::int64_t most_nonfinite_walker_steps = 10;

class WalkCourse {
public:
  // shows_error: the error at each look goes to the control's progress;
  // particles: a walker's (walk_estimators.h).
  WalkCourse(const WalkSettings& settings, bool shows_error, std::size_t particles);

  std::int64_t steps() const { return steps_; } //!< taken, equilibration included
  bool in_production() const { return steps_ >= settings_.equilibration_steps; }

  // After a step's moves, walkers walker-steps of which nonfinite were not
  // finite: the step counted and shown; false, the walk failed, once too
  // many were not finite.
  bool moved(std::int64_t walkers, std::int64_t nonfinite, const WalkControl& control);
  // Ends the walk as failed, with why.
  void fail(const char* why);
  // A production step for the estimators.
  void estimate(const WalkStep& step);
  // The end of an equilibration step: false on a cancel.
  bool equilibrated(const WalkControl& control);
  // The end of a production step, its energy [eV] with its weight in the
  // series: false once the walk ends.
  bool produced(double energy, double weight, const WalkControl& control);

  const WalkResult& so_far() const { return result_; }
  // The result: counts, the series' energy, every estimator's estimates.
  // The energy's error is reliable only where it was already so at half
  // the series' length.
  WalkResult result(std::int64_t population) const;

  template <class Archive> void serialise(Archive& archive) {
    archive(series_, steps_, result_);
    for (const std::unique_ptr<Estimator>& e : estimators_)
      e->serialise(archive);
  }

private:
  WalkSettings settings_;
  StoppingRule stopping_rule_;
  std::vector<std::unique_ptr<Estimator>> estimators_;
  WalkSeries series_;
  std::int64_t steps_ = 0;
  WalkResult result_; //!< counts, flags and note so far
};
