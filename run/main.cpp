// h2qmc: diffusion quantum Monte Carlo of the hydrogen molecule.
#include "display/wplot.h"
#include "run/driver.h"
#include "run/params.h"
#include "sampling/intens.h"

int main() {
  begin_run();
  RunStorage run(nparam.nens);
  intens(run.config, run.weight, run.walker);
  diffuse(run);
  wplot(run.xe1, run.ze1, run.xe2, run.ze2, run.energy);
  return 0;
}
