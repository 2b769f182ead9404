// h2qmc-error-bars: many DMC (or VMC) replicas of one distance, set up as h2qmc-scan
// sets them (its default settings, the trial function its optimisation
// finds with seed 1), each walked for a fixed number of steps with its
// whole production series kept, and each series then analysed as a run
// would have analysed it (a walk's course fed the series): whole, over its
// first n steps, and where the stopping rule would have ended it at a
// target error. Replica k walks
// with seed 1 + k / 4 and replica k % 4, and each four are combined as the
// scan combines a seed's replicas into a row. For each way, the z-scores
// (E - mean) / error about the replicas' common mean, whose rms is 1 for
// honest error bars: of the single replicas, of the rows, and of the rows
// the scan would leave unmarked. The series can be written and read back,
// so that two builds' analyses see the same walks.
#include <CLI/CLI.hpp>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "scan/defaults.h"
#include "scan/scan_settings.h"
#include "stats/reblocking.h"
#include "stats/replicas.h"
#include "tasks/task.h"
#include "tasks/task_run.h"
#include "walk/walk_course.h"

namespace {

using Series = std::vector<std::pair<double, double>>;

constexpr int replicas_a_row = 4;

// The energy's estimate of a walk that produced the series' first steps (all
// of them, or as many as the target lets it take), as its course makes it.
Estimate analysed(const Series& series, WalkSettings settings, std::size_t steps,
                  std::optional<double> target) {
  settings.steps = std::int64_t(steps);
  settings.target_error = target;
  WalkCourse course(settings, false, 2);
  for (const auto& [energy, weight] : series)
    if (!course.produced(energy, weight, {}))
      break;
  return course.result(settings.walkers).energy;
}

Series walked(const TaskDefinition& task) {
  Series series;
  WalkControl control;
  control.series = &series;
  TaskRun run(task);
  while (run.step(control)) {
  }
  return series;
}

// The series of a file of them, one after another, each as its length and
// its (energy, weight) pairs in doubles.
class SeriesFile {
public:
  explicit SeriesFile(const std::string& path) : in_(path, std::ios::binary) {}
  // The next series, or an empty one at the end.
  Series next() {
    std::int64_t n = 0;
    if (!in_.read(reinterpret_cast<char*>(&n), sizeof n))
      return {};
    Series s(static_cast<std::size_t>(n));
    in_.read(reinterpret_cast<char*>(s.data()), std::streamsize(s.size() * sizeof s[0]));
    return s;
  }

private:
  std::ifstream in_;
};

void write_series(std::ofstream& out, const Series& s) {
  const std::int64_t n = std::int64_t(s.size());
  out.write(reinterpret_cast<const char*>(&n), sizeof n);
  out.write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size() * sizeof s[0]));
}

double meV(double program_eV) {
  return 1000 * eV_of_hartree(hartree_of_program_eV(program_eV));
}

struct Rms {
  double squares = 0;
  int count = 0;
  void add(double z) {
    squares += z * z;
    ++count;
  }
  // About a mean of n independent estimates, these among them: n / (n - 1)
  // of the squares (for rows, n the rows).
  double about_mean(int n) const { return std::sqrt(squares / count * n / (n - 1.0)); }
};

void summarise(const std::string& rule, const std::vector<Estimate>& each, double mean) {
  const int n = int(each.size());
  Rms single, rows, unmarked;
  double steps = 0, error = 0, squared_error = 0, squared_deviation = 0, offset = 0;
  for (const Estimate& e : each) {
    single.add((e.mean - mean) / e.error);
    offset += (e.mean - mean) / n;
    steps += double(e.samples);
    error += e.error;
    squared_error += e.error * e.error;
    squared_deviation += (e.mean - mean) * (e.mean - mean) * n / (n - 1.0);
  }
  for (int first = 0; first + replicas_a_row <= n; first += replicas_a_row) {
    const CombinedEstimate row =
        combine_replicas(std::span(each).subspan(std::size_t(first), std::size_t(replicas_a_row)));
    const double z = (row.mean - mean) / row.error;
    rows.add(z);
    if (row.reliable)
      unmarked.add(z);
  }
  std::printf("%-16s %7.0f %+7.3f ± %.3f %9.3f %9.3f %9.3f %9.3f   %5.1f %% %9.3f\n", rule.c_str(),
              steps / n, meV(offset), meV(std::sqrt(squared_deviation) / n), meV(error / n),
              squared_error / squared_deviation, single.about_mean(n),
              rows.about_mean(n / replicas_a_row), 100.0 * unmarked.count / rows.count,
              unmarked.count > 1 ? unmarked.about_mean(n / replicas_a_row) : Estimate::nan);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"DMC replicas of one distance, their series analysed as a run would"};
  double distance = 0.74;
  int replicas = 400, threads = int(std::thread::hardware_concurrency()), walkers = 250;
  std::int64_t steps = 16000;
  std::vector<std::int64_t> lengths;
  std::int64_t levels_of = 0;
  std::vector<double> targets;
  std::string write_to, read_from;
  bool vmc = false, unit_weights = false;
  app.add_option("distance", distance, "proton distance [Angstrom]")->required();
  app.add_option("--replicas", replicas, "replicas (a multiple of 4)");
  app.add_option("--steps", steps, "production steps of each");
  app.add_option("--walkers", walkers, "walkers of each");
  app.add_option("--length", lengths, "analyse the first N steps too");
  app.add_option("--levels", levels_of,
                 "the blocking table of the first N steps: each level's mean error^2, scaled to "
                 "the N steps, over the variance of the replicas' means");
  app.add_option("--target", targets,
                 "a row's target error [eV], as h2qmc-scan's --target-error, the stopping rule "
                 "ending each replica at its share");
  app.add_option("--threads", threads, "threads");
  app.add_flag("--vmc", vmc, "VMC's replicas instead of DMC's");
  app.add_flag("--unit-weights", unit_weights,
               "analyse every step with weight 1, not its product of growth factors");
  app.add_option("--write", write_to, "write each series (energy, weight as doubles) here");
  app.add_option("--read", read_from, "analyse the series of this file instead of walking");
  CLI11_PARSE(app, argc, argv);

  ScanOptions options = default_options();
  options.distances = {distance};
  options.methods = {vmc, !vmc};
  options.walkers = walkers;
  options.target_error.reset();
  options.steps = steps;
  options.threads = threads;
  const ScanSettings settings = scan_settings(options);
  const TaskResult optimised = run_task(optimisation_tasks(settings).front(), {});
  const TaskDefinition first =
      scan_tasks(settings, {walk_trial(settings, *optimised.optimisation)}).front();
  const WalkSettings& walk = vmc ? first.settings.variational : first.settings.diffusion;

  // The ways each series is analysed: whole, its first steps, to each target.
  struct Way {
    std::string name;
    std::optional<std::size_t> steps;
    std::optional<double> target;
  };
  std::vector<Way> ways{{"whole", std::nullopt, std::nullopt}};
  for (std::int64_t n : lengths)
    ways.push_back({"first " + std::to_string(n), std::size_t(n), std::nullopt});
  for (double t : targets) {
    char name[32];
    std::snprintf(name, sizeof name, "target %.4g eV", t);
    ways.push_back(
        {name, std::nullopt,
         walk_defaults::replica_target(program_eV_of_hartree(hartree_of_eV(t)), replicas_a_row)});
  }

  // Each replica walked (or read) and analysed on a thread of its own, the
  // series then let go unless it is to be written, in the replicas' order.
  std::optional<SeriesFile> source;
  if (!read_from.empty())
    source.emplace(read_from);
  std::ofstream sink;
  if (!write_to.empty())
    sink.open(write_to, std::ios::binary);
  std::vector<std::vector<Estimate>> each(ways.size());
  std::vector<std::size_t> lengths_walked;
  std::vector<std::int64_t> block_sizes;
  std::vector<double> level_squares; // sum over replicas of each level's error^2
  std::vector<double> first_means;   // each replica's mean over its first levels_of steps
  std::mutex order;
  std::condition_variable written;
  int next = 0, next_written = 0;
  bool ended = false;
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back([&] {
      for (;;) {
        int k;
        Series series;
        {
          std::lock_guard lock(order);
          if (ended || (!source && next >= replicas))
            return;
          k = next++;
          if (source) {
            series = source->next();
            if (series.empty()) {
              ended = true;
              return;
            }
          }
        }
        if (!source) {
          TaskDefinition task = first;
          task.seed = std::uint32_t(1 + k / replicas_a_row);
          task.replica = k % replicas_a_row;
          series = walked(task);
        }
        // The series is written as walked, whatever weights it is analysed with.
        Series weighted = series;
        if (unit_weights)
          for (auto& step : weighted)
            step.second = 1;
        std::vector<Estimate> estimates;
        for (const Way& w : ways)
          estimates.push_back(analysed(weighted, walk,
                                       std::min(weighted.size(), w.steps.value_or(weighted.size())),
                                       w.target));
        std::vector<BlockingLevel> table;
        if (levels_of > 0) {
          std::vector<double> values, weights;
          for (std::size_t i = 0; i < std::min(weighted.size(), std::size_t(levels_of)); ++i) {
            values.push_back(weighted[i].first);
            weights.push_back(weighted[i].second);
          }
          table = reblock(values, weights);
        }
        std::unique_lock lock(order);
        written.wait(lock, [&] { return next_written == k; });
        if (!table.empty()) {
          level_squares.resize(std::max(level_squares.size(), table.size()), 0.0);
          block_sizes.resize(level_squares.size());
          // A level leaves out the trailing values that fill no block: its
          // error is of a shorter mean, scaled here to the whole table's.
          const double values = double(table[0].blocks);
          for (std::size_t l = 0; l < table.size(); ++l) {
            const double kept = double(table[l].blocks * table[l].block_size);
            level_squares[l] += table[l].error * table[l].error * kept / values;
            block_sizes[l] = table[l].block_size;
          }
          first_means.push_back(table[0].mean);
        }
        if (sink.is_open())
          write_series(sink, series);
        for (std::size_t w = 0; w < ways.size(); ++w)
          each[w].push_back(estimates[w]);
        lengths_walked.push_back(series.size());
        ++next_written;
        written.notify_all();
      }
    });
  for (std::thread& t : pool)
    t.join();
  replicas = int(each[0].size());
  if (replicas < 2 * replicas_a_row)
    return 2;

  double mean = 0;
  for (const Estimate& e : each[0])
    mean += e.mean / replicas;
  double scatter = 0;
  for (const Estimate& e : each[0])
    scatter += (e.mean - mean) * (e.mean - mean) / (replicas - 1.0);
  const double exact = program_eV_of_hartree(
      exact_energy_hartree(literature_length(first.distance)).value_or(Estimate::nan));
  std::printf("%g A, %s: %d replicas of %d walkers, %zu steps each, time step %.4g/hartree, "
              "%lld steps' equilibration\n",
              distance, vmc ? "VMC" : "DMC", replicas, walkers, lengths_walked.front(),
              walk.time_step * hartree_eV, (long long)walk.equilibration_steps);
  std::printf("the replicas' mean - exact: %+.3f +- %.3f meV\n", meV(mean - exact),
              meV(std::sqrt(scatter / replicas)));
  std::printf("single replicas: mean steps, mean E - the replicas' mean, mean error, mean error^2"
              " over mean (E - mean)^2, rms z; rows of 4: rms z, the share unmarked and their rms"
              " z\n");
  std::printf("%-16s %7s %17s %9s %9s %9s %9s %9s %9s\n", "analysed", "steps", "E - mean/meV",
              "error/meV", "err2/dev2", "rms z", "rows", "unmarked", "rms z");
  for (std::size_t w = 0; w < ways.size(); ++w)
    summarise(ways[w].name, each[w], mean);

  if (!first_means.empty()) {
    double first_mean = 0;
    for (double m : first_means)
      first_mean += m / double(first_means.size());
    double variance = 0;
    for (double m : first_means)
      variance += (m - first_mean) * (m - first_mean) / (first_means.size() - 1.0);
    std::printf("the blocking table of the first %lld steps: each level's mean error^2, scaled "
                "to all its steps, over the variance of the replicas' means (known to %.1f %%)\n",
                (long long)levels_of, 100 * std::sqrt(2.0 / (first_means.size() - 1.0)));
    for (std::size_t l = 0; l < level_squares.size(); ++l)
      std::printf("  block %6lld  %.3f\n", (long long)block_sizes[l],
                  level_squares[l] / double(first_means.size()) / variance);
  }
}
