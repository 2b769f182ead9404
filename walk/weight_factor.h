// The weight factor of a DMC move in the form a walk's settings choose,
// with what that form fixes for the whole walk worked out once; a batch's
// weights come from the move's kernel (move_kernels.h), which computes them
// alike.
#pragma once

#include "model/molecule.h"
#include "simd/portable_math.h"
#include "walk/unr_weight.h"
#include "walk/walk_settings.h"
#include "walk/zsgma_weight.h"

class WeightFactor {
public:
  WeightFactor(const WalkSettings& settings, const Molecule& molecule)
      : reweighting_(settings.reweighting),
        cutoff_(zsgma_cutoff(settings.time_step, molecule.hartree())) {}

  Reweighting reweighting() const { return reweighting_; }
  double cutoff() const { return reweighting_ == Reweighting::zsgma ? cutoff_ : 0.0; } //!< [eV]

  // One move's factor: p its acceptance, the local energies [eV] and drift
  // ratios at R and R'; reference E_T [eV], effective_time_step tau_eff [1/eV].
  double operator()(double p, double old_energy, double old_ratio, double new_energy,
                    double new_ratio, double reference, double effective_time_step) const {
    const bool zsgma = reweighting_ == Reweighting::zsgma;
    const double old_distance = zsgma ? zsgma_distance(reference, old_energy, cutoff_)
                                      : unr_distance(reference, old_energy, old_ratio);
    const double new_distance = zsgma ? zsgma_distance(reference, new_energy, cutoff_)
                                      : unr_distance(reference, new_energy, new_ratio);
    return portable::exp(effective_time_step * mean_cut_distance(old_distance, new_distance, p));
  }

private:
  Reweighting reweighting_;
  double cutoff_; //!< ZSGMA's E_cut [eV]
};
