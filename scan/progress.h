// Progress of a scan on a terminal: one line per distance with its stage
// (optimising, VMC, DMC), a bar of its share done that only rises, its DMC
// error against the target, and the time left once there is an estimate of
// it, redrawn in place. Only when standard error is a terminal and --quiet
// is not given: a file or a pipe gets nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tasks/scan.h"

// The walker-steps a distance will take: those planned, or fewer where the
// error falls as 1/sqrt(steps) to the target before them. Errors and
// targets here are in the walks' eV, the program's; the line shows them in
// the literature's (reference/literature_units.h).
std::int64_t expected_walker_steps(const DistanceProgress& p, std::optional<double> target);

// The share of what is expected of it that a distance has done, in [0, 1].
double share_done(const DistanceProgress& p, std::optional<double> target);

// The seconds a distance has left, `elapsed` seconds after its first step:
// at its pace so far, and no more than its time limit leaves. Empty until
// its length is known (with a target, once its DMC error is), and once it
// has done what is expected of it.
std::optional<double> seconds_left(const DistanceProgress& p, std::optional<double> target,
                                   double elapsed, std::optional<double> max_seconds);

// One line, without its line end:
// " 0.74 A DMC        [#####.....]  52%  sigma 0.0123 eV -> 0.008  12 s left".
std::string progress_line(const DistanceProgress& p, double share, std::optional<double> target,
                          std::optional<double> seconds_left);

class ProgressDisplay {
public:
  // target in eV, as --target-error takes it.
  ProgressDisplay(std::FILE* terminal, std::optional<double> target,
                  std::optional<double> max_seconds);
  // Redraws every line in place of the previous ones.
  void show(std::span<const DistanceProgress> progress);
  // Takes the lines away again, before the table is printed.
  void clear();

private:
  std::FILE* terminal_;
  std::optional<double> target_; //!< in the program's eV
  std::optional<double> max_seconds_;
  std::vector<std::chrono::steady_clock::time_point> first_step_; //!< per distance
  std::vector<double> shown_; //!< the largest share each distance has shown
  int lines_ = 0;
};

// Whether progress is to be shown on standard error.
bool progress_wanted(bool quiet);
