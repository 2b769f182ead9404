#include "walk/walk_course.h"

#include <algorithm>
#include <cmath>

#include "walk/walk_estimators.h"

WalkCourse::WalkCourse(const WalkSettings& settings, bool shows_error, std::size_t particles)
    : settings_(settings), stopping_rule_(settings, shows_error),
      estimators_(walk_estimators(settings.time_step, particles)) {}

bool WalkCourse::moved(std::int64_t walkers, std::int64_t nonfinite, const WalkControl& control) {
  ++steps_;
  result_.nonfinite_walker_steps += nonfinite;
  result_.walker_steps += walkers;
  if (control.progress)
    control.progress->walker_steps.fetch_add(walkers, std::memory_order_relaxed);
  if (result_.nonfinite_walker_steps > most_nonfinite_walker_steps) {
    fail("non-finite local energies");
    return false;
  }
  return true;
}

void WalkCourse::fail(const char* why) {
  result_.failed = true;
  result_.note = why;
}

void WalkCourse::estimate(const WalkStep& step) {
  for (const std::unique_ptr<Estimator>& e : estimators_)
    e->add(step);
}

bool WalkCourse::equilibrated(const WalkControl& control) {
  if (control.cancelled()) {
    result_.cancelled = true;
    return false;
  }
  return true;
}

bool WalkCourse::produced(double energy, double weight, const WalkControl& control) {
  series_.add(energy, weight);
  if (control.series)
    control.series->emplace_back(energy, weight);
  return !stopping_rule_.finished(series_, control, result_);
}

WalkResult WalkCourse::result(std::int64_t population) const {
  WalkResult result = result_;
  result.equilibration_steps =
      std::min(result.walker_steps / population, settings_.equilibration_steps);
  result.steps = series_.steps();
  if (result.steps > 0) {
    for (const std::unique_ptr<Estimator>& e : estimators_)
      e->put_estimates(result);
    std::int64_t least_block = 1;
    if (const Estimate* t = result.find(nuclear_time_name); t && std::isfinite(t->mean))
      least_block = std::int64_t(std::ceil(nuclear_blocks * t->mean));
    result.energy = series_.estimate(least_block);
    // As the stopping rule asks: an error first found reliable late in the
    // series is one that luck made so (stopping_rule.h).
    if (result.energy.reliable && !series_.reliable_for_half()) {
      result.energy.reliable = false;
      result.energy.note = "too few blocks at half the series' length";
    }
  }
  return result;
}
