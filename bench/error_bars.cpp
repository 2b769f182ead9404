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

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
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

// Every series' estimate, on threads.
std::vector<Estimate> each_analysed(const std::vector<Series>& all, int threads,
                                    const WalkSettings& walk, std::optional<std::size_t> steps,
                                    std::optional<double> target) {
  std::vector<Estimate> each(all.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back([&] {
      for (std::size_t k; (k = next++) < all.size();)
        each[k] =
            analysed(all[k], walk, std::min(all[k].size(), steps.value_or(all[k].size())), target);
    });
  for (std::thread& t : pool)
    t.join();
  return each;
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

std::vector<Series> read_series(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Series> all;
  for (std::int64_t n; in.read(reinterpret_cast<char*>(&n), sizeof n);) {
    Series s(static_cast<std::size_t>(n));
    in.read(reinterpret_cast<char*>(s.data()), std::streamsize(s.size() * sizeof s[0]));
    all.push_back(std::move(s));
  }
  return all;
}

void write_series(const std::string& path, const std::vector<Series>& all) {
  std::ofstream out(path, std::ios::binary);
  for (const Series& s : all) {
    const std::int64_t n = std::int64_t(s.size());
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    out.write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size() * sizeof s[0]));
  }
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
  // About a mean taken from the same replicas: n / (n - 1) of the squares.
  double about_mean(int replicas) const {
    return std::sqrt(squares / count * replicas / (replicas - 1.0));
  }
};

void summarise(const std::string& rule, const std::vector<Estimate>& each, double mean) {
  const int n = int(each.size());
  Rms single, rows, unmarked;
  double steps = 0, error = 0, squared_error = 0, squared_deviation = 0;
  for (const Estimate& e : each) {
    single.add((e.mean - mean) / e.error);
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
  std::printf("%-16s %7.0f %9.3f %9.3f %9.3f %9.3f   %5.1f %% %9.3f\n", rule.c_str(), steps / n,
              meV(error / n), squared_error / squared_deviation, single.about_mean(n),
              rows.about_mean(n), 100.0 * unmarked.count / rows.count,
              unmarked.count > 1 ? unmarked.about_mean(n) : Estimate::nan);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"DMC replicas of one distance, their series analysed as a run would"};
  double distance = 0.74;
  int replicas = 400, threads = int(std::thread::hardware_concurrency()), walkers = 250;
  std::int64_t steps = 16000;
  std::vector<std::int64_t> lengths;
  std::vector<double> targets;
  std::string write_to, read_from;
  bool vmc = false;
  app.add_option("distance", distance, "proton distance [Angstrom]")->required();
  app.add_option("--replicas", replicas, "replicas (a multiple of 4)");
  app.add_option("--steps", steps, "production steps of each");
  app.add_option("--walkers", walkers, "walkers of each");
  app.add_option("--length", lengths, "analyse the first N steps too");
  app.add_option("--target", targets,
                 "a row's target error [eV], as h2qmc-scan's --target-error, the stopping rule "
                 "ending each replica at its share");
  app.add_option("--threads", threads, "threads");
  app.add_flag("--vmc", vmc, "VMC's replicas instead of DMC's");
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

  std::vector<Series> all;
  if (!read_from.empty()) {
    all = read_series(read_from);
  } else {
    all.resize(std::size_t(replicas));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
      pool.emplace_back([&] {
        for (int k; (k = next++) < replicas;) {
          TaskDefinition task = first;
          task.seed = std::uint32_t(1 + k / replicas_a_row);
          task.replica = k % replicas_a_row;
          all[std::size_t(k)] = walked(task);
        }
      });
    for (std::thread& t : pool)
      t.join();
  }
  if (!write_to.empty())
    write_series(write_to, all);
  replicas = int(all.size());
  if (replicas < 2 * replicas_a_row)
    return 2;

  const std::vector<Estimate> whole = each_analysed(all, threads, walk, std::nullopt, std::nullopt);
  double mean = 0;
  for (const Estimate& e : whole)
    mean += e.mean / replicas;
  double scatter = 0;
  for (const Estimate& e : whole)
    scatter += (e.mean - mean) * (e.mean - mean) / (replicas - 1.0);
  const double exact = program_eV_of_hartree(
      exact_energy_hartree(literature_length(first.distance)).value_or(Estimate::nan));
  std::printf("%g A, %s: %d replicas of %d walkers, %zu steps each, time step %.4g/hartree, "
              "%lld steps' equilibration\n",
              distance, vmc ? "VMC" : "DMC", replicas, walkers, all.front().size(),
              walk.time_step * hartree_eV, (long long)walk.equilibration_steps);
  std::printf("the replicas' mean - exact: %+.3f +- %.3f meV\n", meV(mean - exact),
              meV(std::sqrt(scatter / replicas)));
  std::printf("single replicas: mean steps and error, mean error^2 over mean (E - mean)^2, rms z;"
              " rows of 4: rms z, the share unmarked and their rms z\n");
  std::printf("%-16s %7s %9s %9s %9s %9s %9s %9s\n", "analysed", "steps", "error/meV", "err2/dev2",
              "rms z", "rows", "unmarked", "rms z");

  summarise("whole", whole, mean);
  for (std::int64_t n : lengths)
    summarise("first " + std::to_string(n),
              each_analysed(all, threads, walk, std::size_t(n), std::nullopt), mean);
  for (double t : targets) {
    char name[32];
    std::snprintf(name, sizeof name, "target %.4g eV", t);
    const double share =
        walk_defaults::replica_target(program_eV_of_hartree(hartree_of_eV(t)), replicas_a_row);
    summarise(name, each_analysed(all, threads, walk, std::nullopt, share), mean);
  }
}
