#include "walk/walk_steps.h"

bool count_step(std::int64_t walkers, const WalkControl& control, WalkResult& result) {
  result.walker_steps += walkers;
  if (control.progress)
    control.progress->walker_steps.fetch_add(walkers, std::memory_order_relaxed);
  if (result.nonfinite_walker_steps > most_nonfinite_walker_steps) {
    result.failed = true;
    result.note = "non-finite local energies";
    return false;
  }
  return true;
}
