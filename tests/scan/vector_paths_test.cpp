// h2qmc-scan on each vector path it is forced onto: the same CSV bytes on
// every path, whatever the threads, and a path it cannot take refused
// before any work.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "command.h"
#include "simd/vector_path.h"

namespace {

using namespace command_testing;
using testing_support::Outcome;
using testing_support::run_with_arguments;

const std::vector<std::string> short_run = {"0.74",       "1.4", "--walkers", "40",
                                            "--replicas", "3",   "--steps",   "400"};

Outcome run_on_path(const std::string& path, const std::vector<std::string>& arguments) {
  setenv("H2QMC_VECTOR_PATH", path.c_str(), 1);
  const Outcome o = run_with_arguments(H2QMC_SCAN, arguments);
  unsetenv("H2QMC_VECTOR_PATH");
  return o;
}

// Each path with another count of threads, against SSE2's on one thread.
TEST_F(Command, EveryVectorPathWritesTheSameCsvOnAnyThreads) {
  const fs::path first = folder / "sse2.csv";
  const Outcome a = run_on_path("sse2", with(short_run, {"--threads", "1", "--csv", first}));
  ASSERT_TRUE(a.exited(0) || a.exited(3)) << a.err;
  const std::string csv = text_of(first);
  ASSERT_FALSE(csv.empty());
  int compared = 0;
  for (const auto& [path, threads] :
       {std::pair{VectorPath::avx2, "4"}, std::pair{VectorPath::avx512, "15"}}) {
    if (!supported(path))
      continue;
    const fs::path file = folder / (std::string(path_name(path)) + ".csv");
    const Outcome o =
        run_on_path(path_name(path), with(short_run, {"--threads", threads, "--csv", file}));
    ASSERT_EQ(o.status, a.status) << o.err;
    EXPECT_EQ(text_of(file), csv) << path_name(path) << " on " << threads << " threads";
    ++compared;
  }
  if (compared == 0)
    GTEST_SKIP() << "this processor runs the SSE2 path alone";
}

TEST_F(Command, AVectorPathOfAnotherNameIsRefusedBeforeAnyWork) {
  const Outcome o = run_on_path("avx1024", with(short_run, {"--csv", folder / "x.csv"}));
  EXPECT_TRUE(o.exited(2));
  EXPECT_EQ(o.err, "H2QMC_VECTOR_PATH=avx1024: not a vector path (sse2, avx2 or avx512)\n");
  EXPECT_TRUE(files().empty());
}

} // namespace
