// h2qmc-trace: the h2qmc run with the plot replaced by a record of the run
// on standard output, every real as the exact %a of its float, so that two
// runs can be compared bit for bit.
#include <cstdio>

#include "run/driver.h"
#include "run/params.h"
#include "sampling/intens.h"

int main() {
  begin_run();
  RunStorage run(nparam.nens);
  std::printf("sprot %a\n", double(pparam.sprot));
  std::printf("aorb %a\n", double(pcalc.aorb));
  intens(run.config, run.weight, run.walker);
  std::printf("dseed %.0f\n", nparam.dseed);
  diffuse(run, [](int i, float energy) { std::printf("energy %d %a\n", i, double(energy)); });
  for (int k = 0; k < nparam.nens; ++k) {
    const Walker& w = run.config[k];
    std::printf("walker %d %a %a %a %a %a %a %a\n", k + 1, double(w[0]), double(w[1]),
                double(w[2]), double(w[3]), double(w[4]), double(w[5]), double(run.weight[k]));
  }
  std::printf("dseed %.0f\n", nparam.dseed);
  return 0;
}
