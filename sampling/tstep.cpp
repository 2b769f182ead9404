#include "sampling/tstep.h"

#include "run/params.h"
#include "sampling/rannos.h"
#include "sampling/walk.h"
#include "wavefn/trial.h"

void tstep(std::span<Walker> config, std::span<float> weight, float& energy,
           std::span<float> xe1, std::span<float> ze1, std::span<float> xe2,
           std::span<float> ze2) {
  RandomStream stream(nparam.dseed);
  walk::diffusion_step(walk::Anew<TrialFunction>{}, stream, config, weight, energy, xe1, ze1,
                       xe2, ze2);
  stream.save();
}

void tstep(std::span<Walker> config, std::span<float> weight, float& energy,
           std::span<float> xe1, std::span<float> ze1, std::span<float> xe2,
           std::span<float> ze2, std::span<Walker> drift, bool drift_known) {
  RandomStream stream(nparam.dseed);
  walk::diffusion_step(walk::Carried<TrialFunction>{{}, drift, drift_known}, stream, config,
                       weight, energy, xe1, ze1, xe2, ze2);
  stream.save();
}
