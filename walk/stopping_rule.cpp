#include "walk/stopping_rule.h"

#include <bit>

namespace {

constexpr std::uint64_t looks_per_doubling = 16;

} // namespace

bool StoppingRule::finished(WalkSeries& series, const WalkControl& control,
                            WalkResult& result) const {
  if (control.cancelled()) {
    result.cancelled = true;
    return true;
  }
  if (series.steps() >= settings_.steps)
    return true;
  if (control.past_deadline()) {
    result.end = WalkEnd::time_limit;
    return true;
  }
  if (!look_due(series.steps()))
    return false;
  const Estimate e = series.look();
  if (shows_error_ && control.progress)
    control.progress->energy_error.store(e.error, std::memory_order_relaxed);
  if (settings_.target_error && e.reliable && series.reliable_for_half() &&
      e.error <= *settings_.target_error) {
    result.end = WalkEnd::target;
    return true;
  }
  return false;
}

// A look every check interval at first, then, from 16 intervals on, 16
// looks in each doubling of the series, and a walk overshoots its target by
// at most a sixteenth of its steps. (Chosen when a look was a pass over the
// series; it stays, since it fixes the step where a walk stops.)
bool StoppingRule::look_due(std::int64_t steps) const {
  if (steps % settings_.check_interval != 0)
    return false;
  const auto intervals = std::uint64_t(steps / settings_.check_interval);
  const std::uint64_t band = intervals / looks_per_doubling;
  return intervals % (band == 0 ? 1 : std::bit_floor(band)) == 0;
}
