// Work the machine cannot hold is refused before it starts, with one line
// and status 2; memory or threads that run out all the same end the run
// with one line and status 1, leaving the files as any error does.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>

#include "command.h"

namespace {

using namespace command_testing;

// AddressSanitizer reserves terabytes of address space for its shadow: a
// limit on it is not one the program meets.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limits = false;
#else
constexpr bool address_space_limits = true;
#endif
using testing_support::Outcome;
using testing_support::run_with_arguments;

struct Refusal {
  std::string name;
  std::vector<std::string> arguments;
  std::string line; //!< how the one line on standard error starts
};

const std::vector<Refusal> refusals{
    {"a_billion_points",
     {"--from", "0.5", "--to", "3", "--points", "1000000000"},
     "h2qmc-scan: --points takes a whole number of at most 10000, not '1000000000'"},
    {"walkers_beyond_memory",
     {"0.74", "--walkers", "2000000000"},
     "h2qmc-scan: --walkers 2000000000 needs about "},
    {"correction_time_beyond_memory",
     {"0.74", "--correction-time", "1e9"},
     "h2qmc-scan: --correction-time 1e+09 needs about "},
};

class TooMuchWork : public Command, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TooMuchWork, IsRefusedBeforeItStartsWithOneLineAndStatusTwo) {
  const auto start = std::chrono::steady_clock::now();
  const Outcome o =
      run_with_arguments(H2QMC_SCAN, with(GetParam().arguments, {"--csv", folder / "scan.csv"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(o.exited(2)) << o.status << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(lines_of(o.err).size(), 1u) << o.err;
  EXPECT_EQ(o.err.rfind(GetParam().line, 0), 0u) << o.err;
  EXPECT_TRUE(files().empty());
}

INSTANTIATE_TEST_SUITE_P(Command, TooMuchWork, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return info.param.name; });

// 4e6 walkers fit the machine (some 1.2 GB) but not 200 MB of address
// space: the first ensemble is already more.
TEST_F(Command, OutOfMemoryIsOneLineAndStatusOne) {
  if (!address_space_limits)
    GTEST_SKIP() << "under AddressSanitizer";
  const fs::path csv = folder / "scan.csv";
  write_text(csv, "old results\n");
  const Outcome o = run_with_arguments(H2QMC_SCAN,
                                       {"0.74", "--walkers", "4000000", "--replicas", "1",
                                        "--steps", "10", "--threads", "1", "--csv", csv},
                                       {{RLIMIT_AS, 200'000'000}});
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(o.err, "h2qmc-scan: out of memory\n");
  EXPECT_EQ(text_of(csv), "old results\n");
  EXPECT_EQ(files(), std::vector<std::string>{"scan.csv"});
}

// Stacks of 64 MB in 1 GB of address space: a dozen threads, not forty.
TEST_F(Command, ThreadsThatCannotStartAreOneLineAndStatusOne) {
  if (!address_space_limits)
    GTEST_SKIP() << "under AddressSanitizer";
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = run_with_arguments(H2QMC_SCAN,
                                       {"0.6", "0.7", "0.8", "0.9", "1.0", "--walkers", "20",
                                        "--replicas", "8", "--steps", "100", "--threads", "40"},
                                       {{RLIMIT_AS, 1'000'000'000}, {RLIMIT_STACK, 64 << 20}});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(o.exited(1)) << o.status << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(lines_of(o.err).size(), 1u) << o.err;
  EXPECT_EQ(o.err.rfind("h2qmc-scan: cannot start threads: only ", 0), 0u) << o.err;
}

} // namespace
