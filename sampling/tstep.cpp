#include "sampling/tstep.h"

#include <cmath>

#include "run/params.h"
#include "sampling/rannos.h"
#include "wavefn/drift.h"
#include "wavefn/elocal.h"

void tstep(std::span<Walker> config, std::span<float> weight, float& energy,
           std::span<float> xe1, std::span<float> ze1, std::span<float> xe2,
           std::span<float> ze2) {
  const int nens = nparam.nens;
  float sum_energy = 0.0f;
  float sum_weight = 0.0f;
  for (int k = 0; k < nens; ++k) {
    Walker w = config[k];
    // The whole drift is taken at the position before the move.
    Walker v;
    drift(w, v);
    for (int j = 0; j < 6; ++j) {
      const float g = gauss(nparam.dseed);
      w[j] = float((double(g) * pcalc.sigma + w[j]) + v[j]);
    }
    xe1[k] = w[0];
    ze1[k] = w[2];
    xe2[k] = w[3];
    ze2[k] = w[5];
    const float e = elocal(w);
    const float f = float(std::exp(-(double(e) * nparam.dtau)));
    weight[k] = float(double(f) * weight[k]);
    sum_energy = float(double(weight[k]) * e + sum_energy);
    sum_weight = float(double(sum_weight) + weight[k]);
    config[k] = w;
  }
  energy = float(double(sum_energy) / sum_weight);
  const float rescale = float(double(nens) / sum_weight);
  for (int k = 0; k < nens; ++k)
    weight[k] = float(double(rescale) * weight[k]);
}
