// The program's evaluations and walks against the straightforward ones of
// bench/baseline.h, on the ensemble of a run at 0.74 Angstrom.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/baseline.h"
#include "run/params.h"
#include "sampling/intens.h"
#include "sampling/rannos.h"
#include "sampling/tstep.h"
#include "wavefn/trial.h"

namespace {

// Start-up at 0.74 and the ensemble of intens, with each walker's drift:
// the walkers of a real run.
struct Run {
  Run() : config(500), drift(500), weight(500), xe1(500), ze1(500), xe2(500), ze2(500) {
    startup();
    set_distance(0.74f);
    Walker walker;
    intens(config, weight, walker);
    seed = nparam.dseed;
    for (std::size_t k = 0; k < config.size(); ++k)
      ::drift(config[k], drift[k]);
  }
  double seed;
  std::vector<Walker> config, drift;
  std::vector<float> weight, xe1, ze1, xe2, ze2;
};

Run& run() {
  static Run r;
  return r;
}

// Runs evaluate on the walkers of the ensemble, one a iteration, in turn.
template <class Evaluate>
void over_walkers(benchmark::State& state, Evaluate evaluate) {
  const auto& config = run().config;
  std::size_t k = 0;
  for (auto _ : state) {
    evaluate(config[k]);
    k = (k + 1) % config.size();
  }
}

template <class Trial>
void BM_phi(benchmark::State& state) {
  const Trial trial;
  over_walkers(state, [&](const Walker& w) { benchmark::DoNotOptimize(trial.phi(w)); });
}

template <class Trial>
void BM_elocal(benchmark::State& state) {
  const Trial trial;
  over_walkers(state, [&](const Walker& w) { benchmark::DoNotOptimize(trial.elocal(w)); });
}

template <class Trial>
void BM_drift(benchmark::State& state) {
  const Trial trial;
  Walker v;
  over_walkers(state, [&](const Walker& w) {
    trial.drift(w, v);
    benchmark::DoNotOptimize(v);
  });
}

// Local energy and drift at one position, as a carrying step takes them: the
// program's one evaluation, the baseline's drift and elocal each anew.
template <class Trial>
void BM_elocal_drift(benchmark::State& state) {
  const Trial trial;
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

template <class Stream>
void BM_gauss(benchmark::State& state) {
  double seed = run().seed;
  Stream stream{seed};
  for (auto _ : state)
    benchmark::DoNotOptimize(stream.gauss());
}

// The six deviates of one move, as a diffusion step draws them.
template <class Stream>
void BM_six_gauss(benchmark::State& state) {
  double seed = run().seed;
  Stream stream{seed};
  std::array<float, 6> g;
  for (auto _ : state) {
    stream.gauss(g);
    benchmark::DoNotOptimize(g);
  }
}

// One diffusion step of the 500 walkers, each from the same ensemble,
// generator state and drifts. carried: the step of a run after its first,
// taking the drifts the step before left; computed: the first step, or
// tstep without drifts; baseline: the straightforward step.
enum class Step { carried, computed, baseline };

template <Step step>
void BM_tstep(benchmark::State& state) {
  Run& r = run();
  std::vector<Walker> config, drift;
  std::vector<float> weight;
  float energy;
  for (auto _ : state) {
    state.PauseTiming();
    config = r.config;
    drift = r.drift;
    weight = r.weight;
    nparam.dseed = r.seed;
    state.ResumeTiming();
    if constexpr (step == Step::carried)
      tstep(config, weight, energy, r.xe1, r.ze1, r.xe2, r.ze2, drift, true);
    else if constexpr (step == Step::computed)
      tstep(config, weight, energy, r.xe1, r.ze1, r.xe2, r.ze2);
    else
      baseline::tstep(config, weight, energy, r.xe1, r.ze1, r.xe2, r.ze2);
    benchmark::DoNotOptimize(energy);
  }
}

template <auto ensemble>
void BM_intens(benchmark::State& state) {
  Run& r = run();
  std::vector<Walker> config(500);
  std::vector<float> weight(500);
  Walker walker;
  for (auto _ : state) {
    nparam.dseed = 76453456.0;
    ensemble(config, weight, walker);
    benchmark::DoNotOptimize(config.data());
  }
  nparam.dseed = r.seed;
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
BENCHMARK(BM_tstep<Step::carried>)->Name("tstep/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tstep<Step::computed>)->Name("tstep/first")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tstep<Step::baseline>)->Name("tstep/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<intens>)->Name("intens/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<baseline::intens>)->Name("intens/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
