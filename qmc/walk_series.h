// The production series of a walk, one value per step with the step's
// weight, and the rules that end it: its planned length, the target error
// (looked at ever more sparsely as the series grows), the deadline, or a
// cancel.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

#include "qmc/results.h"
#include "qmc/settings.h"
#include "qmc/walk_control.h"
#include "stats/reblocking.h"

inline constexpr std::int64_t reserved_steps = 1 << 16;

class WalkSeries {
public:
  // error_shown, if given, gets the error at each look, for a progress display.
  WalkSeries(const WalkSettings& settings, std::atomic<double>* error_shown)
      : settings_(settings), error_shown_(error_shown) {
    // A run that stops at its target uses a fraction of steps: reserve a
    // bounded start, not the most it may take.
    const auto start = std::size_t(std::min<std::int64_t>(settings.steps, reserved_steps));
    values_.reserve(start);
    weights_.reserve(start);
  }

  void add(double energy, double weight) {
    values_.push_back(energy);
    weights_.push_back(weight);
  }

  std::int64_t steps() const { return std::int64_t(values_.size()); }

  // Whether the walk ends after this production step; says why in result.
  bool finished(const WalkControl& control, WalkResult& result) const {
    if (control.cancelled()) {
      result.cancelled = true;
      return true;
    }
    if (steps() >= settings_.steps)
      return true;
    if (control.past_deadline()) {
      result.note = "stopped at the time limit";
      return true;
    }
    if (!look_due() || (!settings_.target_error && !error_shown_))
      return false;
    const Estimate e = ::estimate(values_, weights_);
    if (error_shown_)
      error_shown_->store(e.error, std::memory_order_relaxed);
    if (settings_.target_error && e.reliable && e.error <= *settings_.target_error) {
      result.reached_target = true;
      return true;
    }
    return false;
  }

  Estimate estimate() const { return ::estimate(values_, weights_); }

private:
  static constexpr std::uint64_t looks_per_doubling = 16;

  // A look every check interval at first, then, from 16 intervals on, 16
  // looks in each doubling of the series: a long walk's looks cost a few
  // passes over it in all, not one pass an interval, and a walk overshoots
  // its target by at most a sixteenth of its steps.
  bool look_due() const {
    if (steps() % settings_.check_interval != 0)
      return false;
    const auto intervals = std::uint64_t(steps() / settings_.check_interval);
    const std::uint64_t band = intervals / looks_per_doubling;
    return intervals % (band == 0 ? 1 : std::bit_floor(band)) == 0;
  }

  const WalkSettings& settings_;
  std::atomic<double>* error_shown_;
  std::vector<double> values_, weights_;
};
