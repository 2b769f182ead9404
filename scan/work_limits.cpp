#include "scan/work_limits.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "scan/defaults.h"
#include "scan/rows.h"
#include "tasks/results.h"
#include "tasks/scan.h"
#include "walk/walk_control.h"
#include "walk/walker_state.h"

namespace {

// The walker-steps of a scan add up in 64 bits.
constexpr double most_walker_steps = double(std::numeric_limits<std::int64_t>::max());
// The code, the libraries and the threads' stacks as they are used.
constexpr double program_bytes = 64e6;
constexpr double walker_bytes = 3 * sizeof(WalkerState) + sizeof(double) + sizeof(std::size_t);
constexpr double step_bytes = 2 * sizeof(double);
constexpr double growth_bytes = sizeof(double);
// A task's result is kept in its slot, in its distance's result and in
// the command's copy of the finished ones, and copied to combine.
constexpr double task_bytes = 5 * sizeof(TaskResult) + 2 * sizeof(WalkProgress) + 64;
// A distance's combined results, rows, progress and CSV line.
constexpr double distance_bytes =
    3 * sizeof(DistanceResult) + 4 * sizeof(Row) + sizeof(DistanceProgress) + 1024;
constexpr double gigabyte = 1e9;

// Each part of what a run holds, by the option that sets it.
struct Needs {
  double walkers = 0, steps = 0, growth = 0, replicas = 0, rest = 0;
  double total() const { return walkers + steps + growth + replicas + rest; }
};

double growth_factors(const ScanOptions& o) {
  return o.methods.dmc
             ? std::max(1.0, std::ceil(walk_defaults::correction_time_per_hartree / o.time_step))
             : 0;
}

Needs needs(const ScanOptions& o) {
  const double distances = double(o.distances.size()), tasks = distances * o.replicas;
  const double running = std::min(double(o.threads), tasks);
  const double vmc_steps =
      o.methods.vmc ? std::min(double(o.steps), double(walk_defaults::vmc_steps)) : 0;
  const double dmc_steps = o.methods.dmc ? double(o.steps) : 0;
  Needs n;
  n.walkers = running * o.walkers * walker_bytes;
  // VMC's series is gone before DMC's starts.
  n.steps = running * std::max(vmc_steps, dmc_steps) * step_bytes;
  n.growth = running * growth_factors(o) * growth_bytes;
  n.replicas = tasks * task_bytes;
  n.rest = program_bytes + distances * distance_bytes;
  return n;
}

double walker_steps(const ScanOptions& o) {
  double per_walker =
      walk_defaults::vmc_equilibration_steps +
      (o.methods.vmc ? std::min(double(o.steps), double(walk_defaults::vmc_steps)) : 0);
  if (o.methods.dmc)
    per_walker +=
        std::ceil(walk_defaults::equilibration_time * hartree_eV / o.time_step) + double(o.steps);
  return double(o.distances.size()) * o.replicas * o.walkers * per_walker;
}

// Three digits, rounded up: a lower bound that holds as printed.
double rounded_up(double value) {
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
  return std::ceil(value / unit) * unit;
}

std::string size(double bytes) {
  const double gb = bytes / gigabyte;
  return gb < 100 ? fmt::format("{:.3g} GB", gb) : fmt::format("{:.0f} GB", gb);
}

std::string too_much(const std::string& option, const std::string& value, double needed,
                     const std::string& context, double memory, const std::string& bound) {
  return fmt::format("{} {} needs about {} of memory {}, more than the {} of this machine: {} here",
                     option, value, size(needed), context, size(memory), bound);
}

} // namespace

double machine_memory() {
  return double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
}

double memory_needed(const ScanOptions& o) {
  return needs(o).total();
}

std::optional<std::string> beyond_limits(const ScanOptions& o, double memory) {
  const Needs n = needs(o);
  const double total = n.total();
  if (total > memory) {
    const double running = std::min(double(o.threads), double(o.distances.size()) * o.replicas);
    const std::string on_threads =
        fmt::format("on {} thread{}", std::int64_t(running), running == 1 ? "" : "s");
    // The part that is most of it, and how large its option may be with
    // the others as they are.
    const std::array<double, 4> parts{n.walkers, n.steps, n.growth, n.replicas};
    const auto largest = std::max_element(parts.begin(), parts.end()) - parts.begin();
    const double room = memory - (total - parts[std::size_t(largest)]);
    const double share = room / parts[std::size_t(largest)]; // of the option's value
    if (largest == 0 && share * o.walkers >= 2)
      return too_much("--walkers", std::to_string(o.walkers), total, on_threads, memory,
                      fmt::format("at most {}", std::int64_t(share * o.walkers)));
    if (largest == 1 && share * o.steps >= 1)
      return too_much("--steps", std::to_string(o.steps), total,
                      on_threads + " (a walk keeps each step's energy)", memory,
                      fmt::format("at most {}", std::int64_t(share * o.steps)));
    if (largest == 2 && share > 0)
      return too_much("--dtau", fmt::format("{:g}", o.time_step), total,
                      on_threads + " (DMC keeps 10/hartree of growth factors)", memory,
                      fmt::format("at least {:.3g}", rounded_up(o.time_step / share)));
    if (largest == 3 && share * o.replicas >= 1)
      return too_much("--replicas", std::to_string(o.replicas), total,
                      fmt::format("at {} distances", o.distances.size()), memory,
                      fmt::format("at most {}", std::int64_t(share * o.replicas)));
    return fmt::format("these settings need about {} of memory, more than the {} of this "
                       "machine: fewer --walkers, --steps, --replicas or --threads",
                       size(total), size(memory));
  }
  const double steps = walker_steps(o);
  if (steps > most_walker_steps)
    return fmt::format("these settings take {:.3g} walker-steps, more than the {:.3g} the "
                       "program counts: fewer --walkers, --steps, --replicas or distances",
                       steps, most_walker_steps);
  return std::nullopt;
}
