// What a checkpoint costs: the state of a task at the default population,
// 250 walkers in DMC with its ring of growth factors, saved whole
// (serialised, written to a temporary file, flushed to the disk, renamed,
// the folder flushed), and the serialising alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "checkpoint/checkpoint_file.h"
#include "tasks/serialise.h"
#include "tasks/task_run.h"
#include "tasks/walk_defaults.h"

namespace {

// A task of the default settings at 0.74 Angstrom, a few steps into DMC:
// 1000 VMC steps, not the default's 20,000, to set it up quickly.
struct DmcTask {
  DmcTask()
      : definition{0, 0.74, 0, 1, default_task(250, walk_defaults::time_step, 1000)},
        run(definition) {
    std::int64_t vmc_steps =
        definition.settings.variational.equilibration_steps + definition.settings.variational.steps;
    for (std::int64_t s = 0; s < vmc_steps + 100; ++s)
      run.step({});
  }
  TaskDefinition definition;
  TaskRun run;
};

const DmcTask& task() {
  static const DmcTask t;
  return t;
}

void BM_serialise(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    ByteWriter writer;
    writer(task().definition, task().run);
    size = writer.bytes().size();
    benchmark::DoNotOptimize(writer.bytes().data());
  }
  state.counters["bytes"] = double(size);
}

void BM_save(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "h2qmc-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = folder + "/task-0-0.ckpt";
  for (auto _ : state) {
    ByteWriter writer;
    writer(task().definition, task().run);
    if (write_checkpoint_file(path, CheckpointKind::task, writer.bytes())) {
      state.SkipWithError("cannot write");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_serialise)->Name("checkpoint/serialise")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_save)->Name("checkpoint/save")->Unit(benchmark::kMillisecond);
