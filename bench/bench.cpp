// The program's evaluations and walks against the straightforward ones of
// bench/baseline.h, on the ensemble of a run at 0.74 Angstrom; and the walks
// of h2qmc-scan's walks, per walker-step against tstep's.
#include <benchmark/benchmark.h>

#include <array>
#include <type_traits>
#include <vector>

#include "bench/baseline.h"
#include "bench/scan_walks.h"
#include "bench/startup.h"
#include "random/walker_deviates.h"
#include "sampling/intens.h"
#include "sampling/rannos.h"
#include "sampling/tstep.h"
#include "simd/vector_path.h"
#include "walk/dmc.h"
#include "walk/vmc.h"
#include "wavefn/trial.h"

namespace {

// h2qmc's start-up at 0.74 Angstrom.
const Startup& h2qmc() {
  static const Startup at_074 = startup_at(0.74f);
  return at_074;
}

// The ensemble of intens at 0.74, with each walker's drift: the walkers of
// a real run, and the program's and the baseline's trial functions there.
struct Run {
  Run() : ensemble(500) {
    RandomStream stream(h2qmc().seed);
    Walker walker;
    intens(trial, walk, stream, ensemble, walker);
    seed = stream.state();
    for (int k = 0; k < ensemble.size(); ++k)
      trial.drift(ensemble.config[k], ensemble.drift[k]);
    ensemble.drift_known = true;
  }
  TrialFunction trial = h2qmc().trial;
  baseline::FromScratch from_scratch{trial.parameters, trial.vdfac};
  WalkParameters walk = h2qmc().walk;
  double seed;
  Ensemble ensemble;
};

Run& run() {
  static Run r;
  return r;
}

template <class Trial> const Trial& trial_of(const Run& r) {
  if constexpr (std::is_same_v<Trial, TrialFunction>)
    return r.trial;
  else
    return r.from_scratch;
}

// Runs evaluate on the walkers of the ensemble, one a iteration, in turn.
template <class Evaluate> void over_walkers(benchmark::State& state, Evaluate evaluate) {
  const auto& config = run().ensemble.config;
  std::size_t k = 0;
  for (auto _ : state) {
    evaluate(config[k]);
    k = (k + 1) % config.size();
  }
}

template <class Trial> void BM_phi(benchmark::State& state) {
  const Trial& trial = trial_of<Trial>(run());
  over_walkers(state, [&](const Walker& w) { benchmark::DoNotOptimize(trial.phi(w)); });
}

template <class Trial> void BM_elocal(benchmark::State& state) {
  const Trial& trial = trial_of<Trial>(run());
  over_walkers(state, [&](const Walker& w) { benchmark::DoNotOptimize(trial.elocal(w)); });
}

template <class Trial> void BM_drift(benchmark::State& state) {
  const Trial& trial = trial_of<Trial>(run());
  Walker v;
  over_walkers(state, [&](const Walker& w) {
    trial.drift(w, v);
    benchmark::DoNotOptimize(v);
  });
}

// Local energy and drift at one position, as a carrying step takes them: the
// program's one evaluation, the baseline's drift and elocal each anew.
template <class Trial> void BM_elocal_drift(benchmark::State& state) {
  const Trial& trial = trial_of<Trial>(run());
  Walker v;
  over_walkers(state, [&](const Walker& w) {
    if constexpr (requires { trial.elocal_drift(w, v); }) {
      benchmark::DoNotOptimize(trial.elocal_drift(w, v));
    } else {
      trial.drift(w, v);
      benchmark::DoNotOptimize(trial.elocal(w));
    }
    benchmark::DoNotOptimize(v);
  });
}

template <class Stream> void BM_gauss(benchmark::State& state) {
  Stream stream{run().seed};
  for (auto _ : state)
    benchmark::DoNotOptimize(stream.gauss());
}

// The six deviates of one move, as a diffusion step draws them.
template <class Stream> void BM_six_gauss(benchmark::State& state) {
  Stream stream{run().seed};
  std::array<float, 6> g;
  for (auto _ : state) {
    stream.gauss(g);
    benchmark::DoNotOptimize(g);
  }
}

// Six from the sequential Philox stream, the ziggurat on its words, as the
// curve's bootstrap draws them (h2qmc-scan's walks draw theirs a batch at
// a time: walker_deviates below).
void BM_six_gauss_philox(benchmark::State& state) {
  PhiloxStream stream({1, 0.74f, 0, StreamPurpose::dmc});
  std::array<double, 6> g;
  for (auto _ : state) {
    for (double& x : g)
      x = stream.gaussian();
    benchmark::DoNotOptimize(g);
  }
}

// One diffusion step of the 500 walkers, each from the same ensemble,
// generator state and drifts. carried: the step of a run after its first,
// taking the drifts the step before left; computed: the first step;
// baseline: the straightforward step.
enum class Step { carried, computed, baseline };

template <Step step> void BM_tstep(benchmark::State& state) {
  const Run& r = run();
  Ensemble ensemble = r.ensemble;
  float energy;
  for (auto _ : state) {
    state.PauseTiming();
    ensemble = r.ensemble;
    ensemble.drift_known = step == Step::carried;
    state.ResumeTiming();
    if constexpr (step == Step::baseline) {
      baseline::DefiningStream stream{r.seed};
      energy = baseline::tstep(r.from_scratch, r.walk, stream, ensemble);
    } else {
      RandomStream stream(r.seed);
      energy = tstep(r.trial, r.walk, stream, ensemble);
    }
    benchmark::DoNotOptimize(energy);
  }
  state.SetItemsProcessed(state.iterations() * ensemble.size());
}

template <bool program> void BM_intens(benchmark::State& state) {
  const Run& r = run();
  Ensemble ensemble(500);
  Walker walker;
  for (auto _ : state) {
    if constexpr (program) {
      RandomStream stream(h2qmc().seed);
      intens(r.trial, r.walk, stream, ensemble, walker);
    } else {
      baseline::DefiningStream stream{h2qmc().seed};
      baseline::intens(r.from_scratch, r.walk, stream, ensemble, walker);
    }
    benchmark::DoNotOptimize(ensemble.config.data());
  }
}

// A walk of h2qmc-scan's library: walk_steps steps of 500 walkers from the
// same VMC ensemble and stream, with h2qmc's own trial function or the
// optimised one. A DMC walker-step is a move with its accept/reject, the
// local energy and drift at the proposal, the weight and the walker's
// share of the comb; a VMC one is the same move and its sums. Items are
// walker-steps, as tstep's are.
enum class Walk { vmc, dmc };
constexpr std::int64_t walk_steps = 200;

template <TrialFamily family> const ScanWalks& scan_walks() {
  static const ScanWalks walks(family, walk_steps);
  return walks;
}

template <Walk walk, TrialFamily family> void BM_walk(benchmark::State& state) {
  const ScanWalks& walks = scan_walks<family>();
  std::int64_t walker_steps = 0;
  for (auto _ : state) {
    WalkResult result;
    if constexpr (walk == Walk::dmc) {
      result =
          run_dmc(*walks.trial, walks.dmc, walks.ensemble, walks.stream(StreamPurpose::dmc), {});
    } else {
      state.PauseTiming();
      WalkerBatch ensemble = walks.ensemble;
      state.ResumeTiming();
      result = run_vmc(*walks.trial, walks.vmc, ensemble, walks.stream(StreamPurpose::vmc), {});
    }
    if (result.failed) {
      state.SkipWithError(result.note.c_str());
      break;
    }
    walker_steps += result.walker_steps;
    benchmark::DoNotOptimize(result.energy.mean);
  }
  state.SetItemsProcessed(walker_steps);
}

// The same walk on a vector path of its own (simd/vector_path.h), the
// path the process took put back after it.
template <Walk walk, TrialFamily family, VectorPath path>
void BM_walk_on_path(benchmark::State& state) {
  if (!supported(path)) {
    state.SkipWithError("this processor does not run the path");
    return;
  }
  const VectorPath taken = vector_path();
  use_vector_path(path);
  BM_walk<walk, family>(state);
  use_vector_path(taken);
}

// One step's deviates of 500 walkers (six Gaussians and a uniform each) on
// a vector path; items are walker-steps.
template <VectorPath path> void BM_walker_deviates(benchmark::State& state) {
  if (!supported(path)) {
    state.SkipWithError("this processor does not run the path");
    return;
  }
  const VectorPath taken = vector_path();
  use_vector_path(path);
  const WalkerDeviates deviates({1, 0.74f, 0, StreamPurpose::dmc});
  Columns c;
  std::uint64_t step = 0;
  for (auto _ : state) {
    deviates.draw(step++, 0, 500, 6, 1, c);
    benchmark::DoNotOptimize(c[0]);
  }
  state.SetItemsProcessed(state.iterations() * 500);
  use_vector_path(taken);
}

BENCHMARK(BM_phi<TrialFunction>)->Name("phi/program");
BENCHMARK(BM_phi<baseline::FromScratch>)->Name("phi/baseline");
BENCHMARK(BM_elocal<TrialFunction>)->Name("elocal/program");
BENCHMARK(BM_elocal<baseline::FromScratch>)->Name("elocal/baseline");
BENCHMARK(BM_drift<TrialFunction>)->Name("drift/program");
BENCHMARK(BM_drift<baseline::FromScratch>)->Name("drift/baseline");
BENCHMARK(BM_elocal_drift<TrialFunction>)->Name("elocal+drift/program");
BENCHMARK(BM_elocal_drift<baseline::FromScratch>)->Name("elocal+drift/baseline");
BENCHMARK(BM_gauss<RandomStream>)->Name("gauss/program");
BENCHMARK(BM_gauss<baseline::DefiningStream>)->Name("gauss/baseline");
BENCHMARK(BM_six_gauss<RandomStream>)->Name("six_gauss/program");
BENCHMARK(BM_six_gauss<baseline::DefiningStream>)->Name("six_gauss/baseline");
BENCHMARK(BM_six_gauss_philox)->Name("six_gauss/philox");
BENCHMARK(BM_tstep<Step::carried>)->Name("tstep/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tstep<Step::computed>)->Name("tstep/first")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tstep<Step::baseline>)->Name("tstep/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<true>)->Name("intens/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<false>)->Name("intens/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_walk<Walk::dmc, TrialFamily::h2qmc>)
    ->Name("scan_walk/dmc")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk<Walk::vmc, TrialFamily::h2qmc>)
    ->Name("scan_walk/vmc")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk<Walk::dmc, TrialFamily::optimised>)
    ->Name("scan_walk/dmc_optimised")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk<Walk::vmc, TrialFamily::optimised>)
    ->Name("scan_walk/vmc_optimised")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk<Walk::dmc, TrialFamily::moving_nuclei>)
    ->Name("scan_walk/dmc_moving_nuclei")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_on_path<Walk::dmc, TrialFamily::optimised, VectorPath::sse2>)
    ->Name("scan_walk/dmc_optimised/sse2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_on_path<Walk::dmc, TrialFamily::optimised, VectorPath::avx2>)
    ->Name("scan_walk/dmc_optimised/avx2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_on_path<Walk::dmc, TrialFamily::optimised, VectorPath::avx512>)
    ->Name("scan_walk/dmc_optimised/avx512")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walker_deviates<VectorPath::sse2>)->Name("walker_deviates/sse2");
BENCHMARK(BM_walker_deviates<VectorPath::avx2>)->Name("walker_deviates/avx2");
BENCHMARK(BM_walker_deviates<VectorPath::avx512>)->Name("walker_deviates/avx512");

} // namespace

BENCHMARK_MAIN();
