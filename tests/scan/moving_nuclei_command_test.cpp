// h2qmc-scan --nuclei moving as a user runs it: the molecule's table,
// named and set beside its Born-Oppenheimer and measured D_0, the same on
// one thread and on two; a run too short for the nuclei is marked where
// it is printed and exits 3.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

namespace {

using testing_support::Outcome;
using testing_support::run_with_arguments;
using testing_support::Started;

const std::vector<std::string> short_run = {
    "--nuclei", "moving",  "--molecule", "HD",     "--walkers", "40",     "--replicas",
    "2",        "--steps", "400",        "--dtau", "0.1",       "--quiet"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Everything before the summary's count of walker-steps and seconds.
std::string table_of(const std::string& out) {
  return out.substr(0, out.find(" walker-steps in "));
}

TEST(MovingNucleiCommand, PrintsTheMoleculesTableTheSameOnAnyThreads) {
  const Outcome one = run_with_arguments(H2QMC_SCAN, with(short_run, {"--threads", "1"}));
  const Outcome two = run_with_arguments(H2QMC_SCAN, with(short_run, {"--threads", "2"}));
  // 40 Eh^-1 of production is less than the nuclei's correlation needs.
  ASSERT_TRUE(one.exited(3)) << one.err;
  ASSERT_TRUE(two.exited(3)) << two.err;
  EXPECT_EQ(one.err, "h2qmc-scan: cannot be trusted (marked !, with the reasons): the "
                     "molecule's VMC and DMC\n");
  for (const char* part :
       {"HD with its nuclei moving", "36401.9", "36405.78", "measured (Sprecher et al. 2010)",
        "relativity and QED", "VMC of the trial function", " Eh !: 2 of 2 replicas not reliable",
        "HD with its nuclei moving, 400 steps"})
    EXPECT_NE(one.out.find(part), std::string::npos) << part << "\n" << one.out;
  EXPECT_EQ(table_of(one.out), table_of(two.out));
}

// VMC alone: its line carries the mark and the reason the status gives.
TEST(MovingNucleiCommand, AnUntrustedVmcIsMarkedWhereItIsPrinted) {
  const Outcome o = run_with_arguments(H2QMC_SCAN, {"--nuclei", "moving", "--molecule", "HD",
                                                    "--walkers", "40", "--replicas", "2", "--steps",
                                                    "400", "--method", "vmc", "--quiet"});
  ASSERT_TRUE(o.exited(3)) << o.err;
  EXPECT_EQ(o.err, "h2qmc-scan: cannot be trusted (marked !, with the reasons): the molecule's "
                   "VMC\n");
  EXPECT_NE(o.out.find(" Eh !: 2 of 2 replicas not reliable"), std::string::npos) << o.out;
}

// Interrupted, the molecule's walks are no result: neither the table nor
// VMC's energy is printed, and the line says the walks did not finish.
TEST(MovingNucleiCommand, AnInterruptedRunGivesNoEnergy) {
  Started run(H2QMC_SCAN, {"--nuclei", "moving", "--threads", "1", "--quiet"});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  run.signal(SIGINT);
  const Outcome o = run.wait();
  if (o.killed_by(SIGINT))
    GTEST_SKIP() << "the machine was too slow to put the handler in place within 1 s";
  ASSERT_TRUE(o.exited(130)) << o.status << o.err;
  EXPECT_EQ(o.out.find("VMC of the trial function"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("D_0 of H2"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("interrupted by SIGINT: the molecule's walks not finished"),
            std::string::npos)
      << o.out;
}

} // namespace
