// The weight factor of a DMC move in the form a walk's settings choose,
// with what that form fixes for the whole walk worked out once.
#pragma once

#include "model/molecule.h"
#include "walk/move.h"
#include "walk/unr_weight.h"
#include "walk/walk_settings.h"
#include "walk/zsgma_weight.h"

class WeightFactor {
public:
  WeightFactor(const WalkSettings& settings, const Molecule& molecule)
      : reweighting_(settings.reweighting),
        cutoff_(zsgma_cutoff(settings.time_step, molecule.hartree())) {}

  // reference: E_T [eV]; effective_time_step: tau_eff [1/eV].
  double operator()(const MoveOutcome& m, double reference, double effective_time_step) const {
    if (reweighting_ == Reweighting::zsgma)
      return zsgma_weight(m, reference, effective_time_step, cutoff_);
    return unr_weight(m, reference, effective_time_step);
  }

private:
  Reweighting reweighting_;
  double cutoff_; //!< ZSGMA's E_cut [eV]
};
