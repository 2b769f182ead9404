#include "sampling/intens.h"

#include "run/params.h"
#include "sampling/rannos.h"
#include "wavefn/phi.h"

namespace {

constexpr int thermalisation_moves = 20;
constexpr int moves_per_member = 10;

float squared_phi(const Walker& walker) {
  const float p = phi(walker);
  return float(double(p) * p);
}

} // namespace

void intcfg(Walker& walker, float& phisq) {
  for (float& coordinate : walker)
    coordinate = float((double(rannos(nparam.dseed)) - 0.5) * pcalc.aorb);
  // Electron 1 near the right proton, electron 2 near the left one.
  walker[2] = walker[2] + pcalc.shalf;
  walker[5] = walker[5] - pcalc.shalf;
  phisq = squared_phi(walker);
}

void metrop(Walker& walker, float& phisq) {
  const Walker saved = walker;
  for (float& coordinate : walker)
    coordinate = float(coordinate + (double(rannos(nparam.dseed)) - 0.5) * nparam.delta);
  const float pnew = squared_phi(walker);
  const float ratio = float(double(pnew) / phisq);
  // Drawn on every call, so the stream never depends on acceptance.
  const float u = rannos(nparam.dseed);
  if (u < ratio)
    phisq = pnew;
  else
    walker = saved;
}

void intens(std::span<Walker> config, std::span<float> weight, Walker& walker) {
  float phisq = 0.0f;
  intcfg(walker, phisq);
  for (int i = 0; i < thermalisation_moves; ++i)
    metrop(walker, phisq);
  for (int i = 1; i <= moves_per_member * nparam.nens; ++i) {
    metrop(walker, phisq);
    if (i % moves_per_member == 0) {
      const int k = i / moves_per_member - 1;
      config[k] = walker;
      weight[k] = 1.0f;
    }
  }
}
