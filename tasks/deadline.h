// A moment some seconds from now on the steady clock, saturated: a span
// beyond what the clock counts from now (half of it, some 146 years of
// nanoseconds) is "never", the clock's last moment, instead of an
// overflow that wraps into the past and comes due at once. Any span a
// user gives (--max-seconds, --checkpoint-every) goes through here.
#pragma once

#include <chrono>

inline std::chrono::steady_clock::time_point
deadline_after(double seconds,
               std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
  using clock = std::chrono::steady_clock;
  const std::chrono::duration<double> range = clock::time_point::max() - now;
  if (!(seconds < 0.5 * range.count()))
    return clock::time_point::max();
  return now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
}
