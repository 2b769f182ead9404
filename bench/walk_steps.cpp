// h2qmc-walk-steps WALK STEPS: STEPS steps of 500 walkers at 0.74 Angstrom
// of one walk, for callgrind to count. WALK is dmc or vmc (h2qmc-scan's
// walks with h2qmc's own trial function, bench/scan_walks.h), dmc-optimised
// or vmc-optimised (the same with the optimised one) or tstep (h2qmc's
// diffusion step from its initial ensemble). Prints the walker-steps taken and the last energy.
// Instructions per walker-step are the difference of two runs of
// different STEPS over the difference of their walker-steps, which leaves
// out the start-up both share.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bench/scan_walks.h"
#include "bench/startup.h"
#include "sampling/intens.h"
#include "sampling/tstep.h"
#include "walk/dmc.h"
#include "walk/vmc.h"

namespace {

int usage() {
  std::fputs("usage: h2qmc-walk-steps dmc|vmc|dmc-optimised|vmc-optimised|tstep STEPS\n", stderr);
  return 2;
}

int scan_walk(bool dmc, TrialFamily family, std::int64_t steps) {
  const ScanWalks walks(family, steps);
  WalkResult result;
  if (dmc) {
    result = run_dmc(*walks.trial, walks.dmc, walks.ensemble, walks.stream(StreamPurpose::dmc), {});
  } else {
    WalkerBatch ensemble = walks.ensemble;
    result = run_vmc(*walks.trial, walks.vmc, ensemble, walks.stream(StreamPurpose::vmc), {});
  }
  if (result.failed) {
    std::fprintf(stderr, "h2qmc-walk-steps: %s\n", result.note.c_str());
    return 1;
  }
  std::printf("%lld %.6f\n", static_cast<long long>(result.walker_steps), result.energy.mean);
  return 0;
}

int tstep_walk(std::int64_t steps) {
  const Startup program = startup_at(0.74f);
  const TrialFunction& trial = program.trial;
  const WalkParameters& walk = program.walk;
  RandomStream stream(program.seed);
  Ensemble ensemble(500);
  Walker walker;
  intens(trial, walk, stream, ensemble, walker);
  float energy = 0;
  for (std::int64_t i = 0; i < steps; ++i)
    energy = tstep(trial, walk, stream, ensemble);
  std::printf("%lld %.6f\n", static_cast<long long>(steps * ensemble.size()), double(energy));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3)
    return usage();
  const std::string_view walk = argv[1], text = argv[2];
  std::int64_t steps = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
  if (error != std::errc() || end != text.data() + text.size() || steps < 1)
    return usage();
  if (walk == "tstep")
    return tstep_walk(steps);
  if (walk == "dmc" || walk == "vmc")
    return scan_walk(walk == "dmc", TrialFamily::h2qmc, steps);
  if (walk == "dmc-optimised" || walk == "vmc-optimised")
    return scan_walk(walk == "dmc-optimised", TrialFamily::optimised, steps);
  return usage();
}
