// h2qmc-task-times [h2qmc-scan's options]: each task of an h2qmc-scan run
// (with no option, the default run) run one after another on one thread
// and timed, and each piece of the curve's analysis after them; then how
// long those pieces take on 1 to 15 threads when handed out as the run
// hands them out, and as it did before its walks waited for their own
// distance's optimisation alone: what the run's structure allows its
// thread scaling to be, whatever else the machine runs. Times are the
// thread's processor time, which a loaded machine stretches far less than
// the wall clock. Start-up and writing the files (some 10 ms each, most
// of it the disk's) are left out.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <queue>
#include <set>
#include <vector>

#include "curve/bootstrap.h"
#include "curve/curve_report.h"
#include "curve/fitted_curve.h"
#include "reference/exact_curve.h"
#include "reference/units.h"
#include "scan/options.h"
#include "scan/rows.h"
#include "scan/scan_settings.h"
#include "tasks/scan.h"
#include "tasks/task.h"
#include "tasks/task_grid.h"

namespace {

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double seconds_of(const std::function<void()>& f) {
  const double start = thread_seconds();
  f();
  return thread_seconds() - start;
}

double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return s;
}

double most(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A piece of work of the schedule: its time, the piece it waits for, and
// the order free threads take the pieces in (the least first).
struct Piece {
  double seconds = 0;
  std::optional<std::size_t> after;
  std::pair<double, std::size_t> order;
};

// When the last piece ends, from start, on threads threads each taking the
// first free piece in order as soon as it is free.
double span(const std::vector<Piece>& pieces, int threads, double start = 0) {
  using Event = std::pair<double, std::size_t>; // a piece's end
  std::priority_queue<Event, std::vector<Event>, std::greater<>> running;
  std::vector<std::vector<std::size_t>> waiting(pieces.size());
  std::set<std::pair<std::pair<double, std::size_t>, std::size_t>> free;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].after)
      waiting[*pieces[i].after].push_back(i);
    else
      free.insert({pieces[i].order, i});
  double now = start, end = start;
  int idle = threads;
  while (!free.empty() || !running.empty()) {
    for (; idle > 0 && !free.empty(); --idle) {
      const std::size_t i = free.begin()->second;
      free.erase(free.begin());
      running.push({now + pieces[i].seconds, i});
    }
    const auto [at, i] = running.top();
    running.pop();
    now = end = at;
    ++idle;
    for (std::size_t j : waiting[i])
      free.insert({pieces[j].order, j});
  }
  return end;
}

struct Measured {
  std::vector<TaskDefinition> optimisations, walks;
  std::vector<double> optimisation_seconds, walk_seconds;
  std::vector<double> variance; //!< by distance, as the run's costs take it
  double exact_constants = 0, all_exact_constants = 0, refusal = 0, points = 0, on_grid = 0;
  std::vector<double> resamples;
};

std::vector<double> distances_bohr(std::span<const CurveSample> samples) {
  std::vector<double> d;
  for (const CurveSample& s : samples)
    d.push_back(s.distance);
  return d;
}

// The curve's analysis piece by piece, as curve_report makes it.
void time_analysis(std::span<const CurveSample> samples, const Isotopologue& molecule,
                   Measured& m) {
  const double mass = molecule.reduced_mass();
  m.exact_constants = seconds_of([&] { exact_constants(molecule); });
  m.all_exact_constants = m.exact_constants;
  for (const Isotopologue& other : isotopologues())
    if (other.name != molecule.name)
      m.all_exact_constants += seconds_of([&] { exact_constants(other); });
  m.refusal = seconds_of([&] { grid_refusal(distances_bohr(samples)); });
  m.points = seconds_of([&] { analyse_curve(FittedCurve(samples), mass); });
  std::vector<CurveSample> exact;
  for (const CurveSample& s : samples)
    if (const std::optional<double> e = h2_exact_curve().energy_hartree(s.distance))
      exact.push_back({s.distance, *e, s.error});
  m.on_grid = seconds_of([&] { analyse_curve(FittedCurve(exact), mass); });
  for (int k = 0; k < bootstrap_resamples; ++k)
    m.resamples.push_back(
        seconds_of([&] { resample_analysis(samples, bootstrap_seed, std::uint32_t(k), mass); }));
}

Measured measure(const ScanOptions& options) {
  const ScanSettings s = scan_settings(options);
  Measured m;
  m.variance.assign(s.distances.size(), std::numeric_limits<double>::quiet_NaN());
  // In list order, whatever order they ran in.
  const TaskGrid grid(s);
  if (needs_optimisation(s)) {
    m.optimisations = optimisation_tasks(s);
    m.optimisation_seconds.resize(m.optimisations.size());
  }
  m.walks.resize(grid.size());
  m.walk_seconds.resize(grid.size());
  ScanHooks hooks;
  hooks.run_task = [&](const TaskDefinition& task, const WalkControl& control) {
    TaskResult result;
    const double t = seconds_of([&] { result = run_task(task, control); });
    const bool optimising = task.kind == TaskKind::optimisation;
    const std::size_t i = optimising ? task.distance_index : grid.index(task);
    (optimising ? m.optimisations : m.walks)[i] = task;
    (optimising ? m.optimisation_seconds : m.walk_seconds)[i] = t;
    if (optimising)
      m.variance[task.distance_index] = sampled_variance(result.optimisation);
    return result;
  };
  const std::vector<DistanceResult> results = run_scan(s, hooks);
  time_analysis(dmc_samples(best_points(rows_of(results, s))), options.molecule, m);
  return m;
}

// The tasks as the run now hands them out: each walk after its own
// distance's optimisation, the costliest free first (expected_cost).
std::vector<Piece> pieces_now(const Measured& m) {
  std::vector<Piece> pieces;
  const std::size_t first_walk = m.optimisations.size();
  for (std::size_t d = 0; d < first_walk; ++d)
    pieces.push_back(
        {m.optimisation_seconds[d], std::nullopt, {-expected_cost(m.optimisations[d], 0), d}});
  for (std::size_t i = 0; i < m.walks.size(); ++i) {
    const TaskDefinition& t = m.walks[i];
    pieces.push_back({m.walk_seconds[i],
                      first_walk > 0 ? std::optional(t.distance_index) : std::nullopt,
                      {-expected_cost(t, m.variance[t.distance_index]), first_walk + i}});
  }
  return pieces;
}

// When the walks end: now, or as before, every optimisation first and
// then the walks, each stage in list order.
double walks_span(const Measured& m, bool now, int threads) {
  if (now)
    return span(pieces_now(m), threads);
  const auto in_order = [](const std::vector<double>& seconds) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < seconds.size(); ++i)
      pieces.push_back({seconds[i], std::nullopt, {0, i}});
    return pieces;
  };
  return span(in_order(m.walk_seconds), threads, span(in_order(m.optimisation_seconds), threads));
}

// The analysis after the walks, from start: before, the grid judged twice,
// the points' analysis, the exact curve's on the grid and every molecule's
// exact constants one after another, then the resamples on the threads;
// now the grid judged once, the points, the exact curve on the grid and
// the molecule's exact constants on the threads before the resamples.
double analysis_span(const Measured& m, bool now, int threads, double start) {
  std::vector<Piece> pieces;
  double serial = 0;
  if (now)
    for (double t : {m.refusal, m.exact_constants, m.points, m.on_grid})
      pieces.push_back({t, std::nullopt, {0, pieces.size()}});
  else
    serial = 2 * m.refusal + m.points + m.on_grid + m.all_exact_constants;
  for (double t : m.resamples)
    pieces.push_back({t, std::nullopt, {0, pieces.size()}});
  return span(pieces, threads, start + serial);
}

void print_stage(const char* name, const std::vector<TaskDefinition>& tasks,
                 const std::vector<double>& seconds) {
  const auto longest = std::max_element(seconds.begin(), seconds.end());
  std::printf("%s: %zu tasks, %.3f s, the longest %.3f s (at %.2f A)\n", name, tasks.size(),
              sum(seconds), most(seconds), tasks[std::size_t(longest - seconds.begin())].distance);
}

void print_distances(const Measured& m) {
  std::printf("   R/A   time step/Eh^-1   optimisation   walks: tasks, mean, longest\n");
  for (std::size_t d = 0; d < m.variance.size(); ++d) {
    std::vector<double> seconds;
    double distance = 0, time_step = 0;
    for (std::size_t i = 0; i < m.walks.size(); ++i)
      if (m.walks[i].distance_index == d) {
        seconds.push_back(m.walk_seconds[i]);
        distance = m.walks[i].distance;
        time_step = m.walks[i].settings.diffusion.time_step * hartree_eV;
      }
    const double optimisation = d < m.optimisation_seconds.size() ? m.optimisation_seconds[d] : 0;
    std::printf("  %4.2f   %15.3g   %10.3f s   %zu, %.3f s, %.3f s\n", distance, time_step,
                optimisation, seconds.size(), sum(seconds) / double(seconds.size()), most(seconds));
  }
}

} // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = parse_options(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.to_stderr ? stderr : stdout);
    return parsed.exit_status;
  }
  ScanOptions options = *parsed.options;
  options.threads = 1;
  const Measured m = measure(options);
  print_distances(m);
  if (!m.optimisations.empty())
    print_stage("optimisations", m.optimisations, m.optimisation_seconds);
  print_stage("walks", m.walks, m.walk_seconds);
  std::printf("analysis: the exact constants %.3f s (every molecule's %.3f s), the grid judged "
              "%.3f s, the points %.3f s, the exact curve on the grid %.3f s, %zu resamples "
              "%.3f s (the longest %.4f s)\n",
              m.exact_constants, m.all_exact_constants, m.refusal, m.points, m.on_grid,
              m.resamples.size(), sum(m.resamples), most(m.resamples));
  std::printf("threads   walks before   now   whole run before   now   a thread before   now\n");
  double one[2] = {0, 0};
  for (int threads : {1, 2, 4, 8, 15}) {
    double walks[2], whole[2];
    for (int now : {0, 1}) {
      walks[now] = walks_span(m, now, threads);
      whole[now] = analysis_span(m, now, threads, walks[now]);
      if (threads == 1)
        one[now] = whole[now];
    }
    std::printf("%7d   %10.3f s   %.3f s   %14.3f s   %.3f s   %15.2f   %.2f\n", threads, walks[0],
                walks[1], whole[0], whole[1], one[0] / whole[0] / threads,
                one[1] / whole[1] / threads);
  }
}
