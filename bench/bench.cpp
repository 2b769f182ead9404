// The program's evaluations and walks against the straightforward ones of
// bench/baseline.h, on the ensemble of a run at 0.74 Angstrom.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/baseline.h"
#include "run/params.h"
#include "sampling/intens.h"
#include "sampling/rannos.h"
#include "sampling/tstep.h"
#include "wavefn/trial.h"

namespace {

// Start-up at 0.74 and the ensemble of intens: the walkers of a real run.
struct Run {
  Run() : config(500), weight(500), xe1(500), ze1(500), xe2(500), ze2(500) {
    startup();
    set_distance(0.74f);
    Walker walker;
    intens(config, weight, walker);
    seed = nparam.dseed;
  }
  double seed;
  std::vector<Walker> config;
  std::vector<float> weight, xe1, ze1, xe2, ze2;
};

Run& run() {
  static Run r;
  return r;
}

template <class Trial>
void BM_phi(benchmark::State& state) {
  const Trial trial;
  const auto& config = run().config;
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(trial.phi(config[k]));
    k = (k + 1) % config.size();
  }
}

template <class Trial>
void BM_elocal(benchmark::State& state) {
  const Trial trial;
  const auto& config = run().config;
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(trial.elocal(config[k]));
    k = (k + 1) % config.size();
  }
}

template <class Trial>
void BM_drift(benchmark::State& state) {
  const Trial trial;
  const auto& config = run().config;
  std::size_t k = 0;
  Walker v;
  for (auto _ : state) {
    trial.drift(config[k], v);
    benchmark::DoNotOptimize(v);
    k = (k + 1) % config.size();
  }
}

template <class Stream>
void BM_gauss(benchmark::State& state) {
  double seed = run().seed;
  Stream stream{seed};
  for (auto _ : state)
    benchmark::DoNotOptimize(stream.gauss());
}

// One diffusion step of the 500 walkers, each from the same ensemble and
// generator state.
template <auto step>
void BM_tstep(benchmark::State& state) {
  Run& r = run();
  std::vector<Walker> config;
  std::vector<float> weight;
  float energy;
  for (auto _ : state) {
    state.PauseTiming();
    config = r.config;
    weight = r.weight;
    nparam.dseed = r.seed;
    state.ResumeTiming();
    step(config, weight, energy, r.xe1, r.ze1, r.xe2, r.ze2);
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
BENCHMARK(BM_gauss<RandomStream>)->Name("gauss/program");
BENCHMARK(BM_gauss<baseline::DefiningStream>)->Name("gauss/baseline");
BENCHMARK(BM_tstep<tstep>)->Name("tstep/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tstep<baseline::tstep>)->Name("tstep/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<intens>)->Name("intens/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_intens<baseline::intens>)->Name("intens/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
