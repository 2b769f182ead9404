#include "run/driver.h"

#include <cstdio>
#include <cstdlib>

#include "run/params.h"
#include "run/reader.h"
#include "sampling/tstep.h"

namespace {

constexpr const char* prompt = " zadaj vzdialenost protonov\n";

[[noreturn]] void fail(const Answer& answer) {
  std::fprintf(stderr, "%s\n", failure_message(answer).c_str());
  std::fflush(stdout);
  std::abort();
}

} // namespace

RunStorage::RunStorage(int nens)
    : config(nens), weight(nens), xe1(nens), ze1(nens), xe2(nens), ze2(nens), drift(nens) {}

void begin_run() {
  startup();
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  const Answer answer = read_answer(stdin);
  if (answer.status != ReadStatus::value)
    fail(answer);
  set_distance(answer.value);
}

void diffuse(RunStorage& run, const std::function<void(int, float)>& on_step) {
  // nstep steps in the loop and one more after it: 101, not 100.
  const int steps = nparam.nstep + 1;
  // The first step starts from an ensemble it did not make, so it computes
  // the drifts; each later one takes those the step before left.
  for (int i = 1; i <= steps; ++i) {
    tstep(run.config, run.weight, run.energy, run.xe1, run.ze1, run.xe2, run.ze2, run.drift,
          i > 1);
    if (on_step)
      on_step(i, run.energy);
  }
}
