// A trial function with some of its parameters held at their values: the
// same psi, whose parameters, derivatives and copies are the free ones
// alone, so that an optimiser moves those only. For a parameter that a VMC
// sample cannot judge (see covalent_ionic_start.h: the ionic weight of a
// stretched bond).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/trial_wave_function.h"

class HeldParameters final : public TrialWaveFunction {
public:
  // held: indices into trial's parameters, each below their count.
  HeldParameters(const TrialWaveFunction& trial, std::vector<std::size_t> held);

  const Molecule& molecule() const override { return trial_->molecule(); }
  std::span<const Particle> particles() const override { return trial_->particles(); }
  // The free parameters' derivatives only.
  void evaluate(const WalkerBatch& positions, TrialValues& values,
                Columns* log_derivatives) const override;
  std::span<const TrialParameter> parameter_names() const override { return names_; }
  std::vector<double> parameters() const override;
  std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const override;

  // All of the function's parameters, the held ones in their places, for
  // free ones p.
  std::vector<double> all_parameters(std::span<const double> p) const;

private:
  HeldParameters(std::unique_ptr<TrialWaveFunction> trial, std::vector<std::size_t> held);
  bool is_held(std::size_t k) const;

  std::unique_ptr<TrialWaveFunction> trial_;
  std::vector<std::size_t> held_;
  std::vector<TrialParameter> names_; //!< the free ones'
};
