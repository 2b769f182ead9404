// Stands in for h2qmc while the real run is not built: reads the proton
// distance [Angstrom] from stdin and plots 500 walkers spread around them.
#include <cstdio>
#include <random>
#include <vector>

#include "display/wplot.h"
#include "run/params.h"

int main() {
  float sprot = 0.74f;
  if (std::scanf("%f", &sprot) != 1)
    return 2;
  nparam.nens = 500;
  pparam.sprot = sprot;
  pcalc.shalf = sprot / 2;
  std::mt19937 engine(1);
  std::normal_distribution<float> spread(0.0f, 0.6f);
  std::vector<float> xe1(500), ze1(500), xe2(500), ze2(500);
  for (int i = 0; i < 500; ++i) {
    const float side = i % 2 ? pcalc.shalf : -pcalc.shalf;
    xe1[i] = spread(engine);
    ze1[i] = side + spread(engine);
    xe2[i] = spread(engine);
    ze2[i] = -side + spread(engine);
  }
  wplot(xe1, ze1, xe2, ze2, -31.58f);
  return 0;
}
