// h2qmc-trace-baseline: h2qmc-trace with the straightforward form of the
// run (bench/baseline.h); its record must be the program's, bit for bit.
#include "bench/baseline.h"
#include "run/driver.h"
#include "run/params.h"
#include "tools/record.h"

int main() {
  begin_run();
  RunStorage run(nparam.nens);
  record_distance();
  baseline::intens(run.config, run.weight, run.walker);
  record_seed();
  // As diffuse: nstep steps in the loop and one more after it.
  for (int i = 1; i <= nparam.nstep + 1; ++i) {
    baseline::tstep(run.config, run.weight, run.energy, run.xe1, run.ze1, run.xe2, run.ze2);
    record_energy(i, run.energy);
  }
  record_ensemble(run);
  record_seed();
  return 0;
}
