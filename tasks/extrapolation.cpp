#include "tasks/extrapolation.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string off_the_line(const LineFit& line) {
  char text[128];
  std::snprintf(text, sizeof text,
                "the time steps' energies lie off a line: chi^2 %.3g for %d degrees of freedom",
                line.chi_squared, line.degrees_of_freedom);
  return text;
}

} // namespace

TimeStepExtrapolation extrapolate_to_zero(std::span<const TimeStepResult> time_steps) {
  TimeStepExtrapolation e;
  CombinedWalkResult& zero = e.dmc;
  std::vector<double> tau, energy, error;
  bool reliable = true;
  for (const TimeStepResult& t : time_steps) {
    const CombinedWalkResult& d = t.dmc;
    zero.walker_steps += d.walker_steps;
    zero.nonfinite_walker_steps += d.nonfinite_walker_steps;
    zero.energy.samples += d.energy.samples;
    zero.energy.weight += d.energy.weight;
    zero.energy.replicas = d.energy.replicas;
    if (d.failed && !zero.failed) {
      zero.failed = true;
      zero.note = "a time step failed: " + d.note;
    }
    if (!d.energy.reliable && reliable) {
      reliable = false;
      zero.energy.note = "a time step's error is not reliable: " + d.energy.note;
    }
    tau.push_back(t.time_step);
    energy.push_back(d.energy.mean);
    error.push_back(d.energy.error);
  }
  if (zero.failed) {
    zero.distrust = distrust_of(zero);
    return e;
  }
  e.line = weighted_line(tau, energy, error);
  zero.energy.mean = e.line.intercept;
  zero.energy.error = e.line.intercept_error;
  if (reliable && e.line.tail_probability < least_line_probability) {
    reliable = false;
    zero.energy.note = off_the_line(e.line);
  }
  zero.energy.reliable = reliable && std::isfinite(e.line.intercept_error);
  if (zero.energy.note.empty() && !zero.energy.reliable)
    zero.energy.note = "no line through the time steps";
  zero.distrust = distrust_of(zero);
  return e;
}
