// When a walk's production ends: at its planned length, at the target
// error (looked at ever more sparsely as the series grows), at the
// deadline, or on a cancel.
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
  bool finished(const WalkSeries& series, const WalkControl& control, WalkResult& result) const;

private:
  bool look_due(std::int64_t steps) const;

  WalkSettings settings_;
  bool shows_error_;
};
