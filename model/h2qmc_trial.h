// h2qmc's own trial function as a member of the family: the molecular
// orbitals chi_L + chi_R of both electrons, their length from the cusp
// condition, times the correlation factor exp(r12 / ((beta r12 + 1) alpha)).
// One parameter, beta; the values are wavefn's floats, unchanged, at each
// walker's position rounded to floats, one walker after another.
#pragma once

#include "model/trial_wave_function.h"
#include "wavefn/trial_parameters.h"

class H2qmcTrial final : public TrialWaveFunction {
public:
  // beta [1/Angstrom] at least 0; throws InvalidTrialParameters otherwise.
  H2qmcTrial(const Molecule& molecule, float beta);

  const Molecule& molecule() const override { return molecule_; }
  void evaluate(const WalkerBatch& positions, TrialValues& values,
                Columns* log_derivatives) const override;
  std::span<const TrialParameter> parameter_names() const override;
  std::vector<double> parameters() const override { return {parameters_.beta}; }
  std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const override;

private:
  Molecule molecule_;
  TrialParameters parameters_;
};
