#include "sampling/intens.h"

#include "run/params.h"
#include "sampling/rannos.h"
#include "sampling/walk.h"
#include "wavefn/trial.h"

void intcfg(Walker& walker, float& phisq) {
  RandomStream stream(nparam.dseed);
  walk::start(TrialFunction{}, stream, walker, phisq);
  stream.save();
}

void metrop(Walker& walker, float& phisq) {
  RandomStream stream(nparam.dseed);
  walk::move(TrialFunction{}, stream, walker, phisq);
  stream.save();
}

void intens(std::span<Walker> config, std::span<float> weight, Walker& walker) {
  RandomStream stream(nparam.dseed);
  walk::initial_ensemble(TrialFunction{}, stream, config, weight, walker);
  stream.save();
}
