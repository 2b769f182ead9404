// When a walk's production ends: at its planned length, at the target
// error, at the deadline, or on a cancel. Every walk looks at its error,
// ever more sparsely as the series grows, with or without a target, and
// its series remembers the first look that found the error reliable.
//
// At the target only once the series has been reliable for at least half
// its length. The first look that finds an error reliable is one whose
// correlation happens to look short: the blocking criterion then picks
// shorter blocks, of which there are enough sooner, and the error it gives
// is low with the same luck. A walk stopped there (where the target itself
// is met early, as at stretched bonds) quoted errors some 15 % too small;
// run on to twice that length, the luck is diluted by as many new steps
// (bench/error_bars.sh). A walk that ends otherwise is held to the same
// (walk_course.h).
#pragma once

#include <cstdint>

#include "walk/walk_control.h"
#include "walk/walk_result.h"
#include "walk/walk_series.h"
#include "walk/walk_settings.h"

class StoppingRule {
public:
  // shows_error: the error at each look goes to the control's progress.
  StoppingRule(const WalkSettings& settings, bool shows_error)
      : settings_(settings), shows_error_(shows_error) {}

  // Whether the walk ends after this production step; says why in result.
  // A look at the error is remembered in series.
  bool finished(WalkSeries& series, const WalkControl& control, WalkResult& result) const;

private:
  bool look_due(std::int64_t steps) const;

  WalkSettings settings_;
  bool shows_error_;
};
