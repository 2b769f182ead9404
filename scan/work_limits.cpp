#include "scan/work_limits.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "reference/literature_units.h"
#include "scan/rows.h"
#include "scan/scan_settings.h"
#include "tasks/results.h"
#include "tasks/scan.h"
#include "tasks/task_definition.h"
#include "tasks/task_memory.h"
#include "tasks/walk_defaults.h"
#include "walk/walk_control.h"

namespace {

// The walker-steps of a scan add up in 64 bits.
constexpr double most_walker_steps = double(std::numeric_limits<std::int64_t>::max());
// The code, the libraries and the threads' stacks as they are used.
constexpr double program_bytes = 64e6;
// A task's result is kept in its slot, in its distance's result and in
// the command's copy of the finished ones, and copied to combine.
constexpr double task_bytes = 5 * sizeof(TaskResult) + 2 * sizeof(WalkProgress) + 64;
// A distance's combined results, rows, progress and CSV line.
constexpr double distance_bytes =
    3 * sizeof(DistanceResult) + 4 * sizeof(CurvePoint) + sizeof(DistanceProgress) + 1024;
constexpr double gigabyte = 1e9;

// One distance's tasks as the scan makes them: its optimisation, if any,
// and a walk task of each time step (every replica's alike).
struct DistanceTasks {
  std::optional<TaskDefinition> optimisation;
  std::vector<TaskDefinition> walks;
};

DistanceTasks distance_tasks(const ScanSettings& s, std::size_t d) {
  ScanSettings one = s;
  one.distances = {s.distances[d]};
  one.replicas = 1;
  DistanceTasks tasks;
  if (needs_optimisation(one)) {
    tasks.optimisation = optimisation_tasks(one).front();
    TrialOptimisation found;
    found.parameters = tasks.optimisation->settings.trial.parameters;
    tasks.walks = scan_tasks(one, {walk_trial(one, found)});
  } else {
    tasks.walks = scan_tasks(one);
  }
  return tasks;
}

// Each part of what a run holds, by the setting that makes it large.
struct Needs {
  double walkers = 0, growth = 0, replicas = 0, rest = 0;
  double total() const { return walkers + growth + replicas + rest; }
};

// The running tasks, at most one a thread, hold what the largest walk task
// holds, the shortest distance's, whose time step is the shortest, or the
// optimisations' (one a distance) where those hold more. Optimisations run
// beside the walks of distances already optimised, each in a walk's place,
// so the larger bounds both but for the fixed part (a few kB) of the walks
// beside them.
Needs needs(const ScanSettings& s) {
  const DistanceTasks tasks = distance_tasks(s, 0);
  const double distances = double(s.distances.size());
  const double walk_tasks = distances * double(s.replicas) * double(tasks.walks.size());
  const double threads = double(std::max(1, s.threads));
  TaskMemory walk;
  for (const TaskDefinition& task : tasks.walks) {
    const TaskMemory m = task_memory(task);
    if (m.total() > walk.total())
      walk = m;
  }
  const double running = std::min(threads, walk_tasks);
  Needs n;
  n.walkers = running * walk.walkers;
  n.growth = running * walk.growth;
  n.replicas = walk_tasks * task_bytes;
  n.rest = program_bytes + distances * distance_bytes + running * walk.rest;
  if (tasks.optimisation) {
    const double optimising = std::min(threads, distances);
    const double o = optimising * task_memory(*tasks.optimisation).total();
    n.rest = std::max(n.rest, program_bytes + distances * distance_bytes + o);
  }
  return n;
}

// Three digits, rounded up or down: a bound that holds as printed.
double rounded_up(double value) {
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
  return std::ceil(value / unit) * unit;
}
double rounded_down(double value) {
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
  return std::floor(value / unit) * unit;
}

std::string size(double bytes) {
  const double gb = bytes / gigabyte;
  // Whole gigabytes up to a petabyte; beyond, three digits and a power
  // of ten rather than hundreds of digits (--dtau 1e-300).
  return gb < 100   ? fmt::format("{:.3g} GB", gb)
         : gb < 1e6 ? fmt::format("{:.0f} GB", gb)
                    : fmt::format("{:.3g} GB", gb);
}

std::string too_much(const std::string& option, const std::string& value, double needed,
                     const std::string& context, double memory, const std::string& bound) {
  return fmt::format("{} {} needs about {} of memory {}, more than the {} of this machine: {} here",
                     option, value, size(needed), context, size(memory), bound);
}

// The growth factors are the correction time over the time step: the one
// the user moved off its default is named, the correction time if both.
// The shortest DMC time step of the run [1/hartree] and its distance
// [Angstrom]: at short distances the step shortens with R.
std::pair<double, double> shortest_time_step(const ScanSettings& s) {
  std::pair<double, double> shortest{std::numeric_limits<double>::infinity(), 0};
  for (std::size_t d = 0; d < s.distances.size(); ++d) {
    const double step = program_eV_of_hartree(diffusion_at(s, d, 0, s.task.trial.family).time_step);
    if (step < shortest.first)
      shortest = {step, literature_length(s.distances[d])};
  }
  return shortest;
}

std::string growth_bound(const ScanOptions& o, const ScanSettings& s, double total, double share,
                         double memory, const std::string& on_threads) {
  const auto [step, at] = shortest_time_step(s);
  // A step the distance shortened is not the user's to lengthen.
  const bool shortened = step < o.time_step * (1 - 1e-9);
  const std::string context =
      on_threads + " (DMC keeps its growth factors over the correction time, one a step" +
      (shortened
           ? fmt::format("; the step shortens with R, to {:.3g}/hartree at {:g} \u00c5", step, at)
           : "") +
      ")";
  if (shortened || o.correction_time != walk_defaults::correction_time_per_hartree ||
      o.time_step == walk_defaults::time_step_per_hartree_for(o.trial))
    return too_much("--correction-time", fmt::format("{:g}", o.correction_time), total, context,
                    memory, fmt::format("at most {:.3g}", rounded_down(o.correction_time * share)));
  return too_much("--dtau", fmt::format("{:g}", o.time_step), total, context, memory,
                  fmt::format("at least {:.3g}", rounded_up(o.time_step / share)));
}

std::optional<std::string> beyond_memory(const ScanOptions& o, const ScanSettings& s,
                                         double memory) {
  const Needs n = needs(s);
  const double total = n.total();
  if (!(total > memory))
    return std::nullopt;
  const double walk_tasks = double(s.distances.size()) * double(s.replicas) *
                            double(std::max<std::size_t>(1, s.extrapolation.size()));
  const double running = std::min(double(std::max(1, s.threads)), walk_tasks);
  const std::string on_threads =
      fmt::format("on {} thread{}", std::int64_t(running), running == 1 ? "" : "s");
  // The part that is most of it, and how large its option may be with the
  // others as they are.
  const std::array<double, 3> parts{n.walkers, n.growth, n.replicas};
  const auto largest = std::max_element(parts.begin(), parts.end()) - parts.begin();
  const double room = memory - (total - parts[std::size_t(largest)]);
  const double share = room / parts[std::size_t(largest)]; // of the option's value
  if (largest == 0 && share * o.walkers >= 2)
    return too_much("--walkers", std::to_string(o.walkers), total, on_threads, memory,
                    fmt::format("at most {}", std::int64_t(share * o.walkers)));
  if (largest == 1 && share > 0)
    return growth_bound(o, s, total, share, memory, on_threads);
  if (largest == 2 && share * o.replicas >= 1)
    return too_much("--replicas", std::to_string(o.replicas), total,
                    "at " + counted(std::int64_t(o.distances.size()), "distance"), memory,
                    fmt::format("at most {}", std::int64_t(share * o.replicas)));
  return fmt::format("these settings need about {} of memory, more than the {} of this "
                     "machine: fewer --walkers, --replicas or --threads, or a shorter "
                     "--correction-time",
                     size(total), size(memory));
}

} // namespace

double machine_memory() {
  return double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
}

double memory_needed(const ScanSettings& s) {
  return needs(s).total();
}

double walker_steps_planned(const ScanSettings& s) {
  double steps = 0;
  for (std::size_t d = 0; d < s.distances.size(); ++d) {
    const DistanceTasks tasks = distance_tasks(s, d);
    if (tasks.optimisation)
      steps += planned_work(*tasks.optimisation);
    for (const TaskDefinition& task : tasks.walks)
      steps += double(s.replicas) * planned_work(task);
  }
  return steps;
}

std::optional<std::string> beyond_limits(const ScanOptions& o, double memory) {
  const ScanSettings s = scan_settings(o);
  if (std::optional<std::string> line = beyond_memory(o, s, memory))
    return line;
  const double steps = walker_steps_planned(s);
  if (steps > most_walker_steps)
    return fmt::format("these settings take {:.3g} walker-steps, more than the {:.3g} the "
                       "program counts: fewer --walkers, --steps, --replicas or distances",
                       steps, most_walker_steps);
  return std::nullopt;
}
