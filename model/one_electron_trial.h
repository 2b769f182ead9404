// Trial functions of one electron and nuclei that move, for the systems
// whose non-relativistic energies with finite nuclear masses are known
// exactly, where a walk with moving nuclei can be checked far below the
// errors of H2: the hydrogen atom,
//   psi = exp(-zeta r),           exact for zeta = mu/a0 at -mu/2 hartree,
// mu = M/(M + 1), and the hydrogen molecular ion H2+,
//   psi = (exp(-zeta r_A) + exp(-zeta r_B)) chi(R),
// chi the moving-nuclei function's nuclear factor (moving_nuclei_trial.h).
// Both are nodeless, so DMC gives the exact energy from any zeta; a zeta
// other than the exact one leaves the local energy varying, which is what
// a check of the walk needs. Evaluated walker by walker in Jets
// (distance_function.h). Particles: the electron, then the nuclei.
#pragma once

#include <array>
#include <vector>

#include "model/moving_nuclei_trial.h"

class OneElectronTrial final : public TrialWaveFunction {
public:
  // exponent zeta [1/bohr]; one or two nuclear masses [electron masses];
  // with two, the nuclear factor. Throws InvalidTrialParameters for an
  // exponent not above 0, std::invalid_argument for another count of nuclei.
  OneElectronTrial(double exponent, std::vector<double> masses, const NuclearFactor& nuclear = {},
                   const Molecule& units = {});

  const Molecule& molecule() const override { return molecule_; }
  std::span<const Particle> particles() const override;
  void evaluate(const WalkerBatch& positions, TrialValues& values,
                Columns* log_derivatives) const override;
  std::span<const TrialParameter> parameter_names() const override;
  std::vector<double> parameters() const override; //!< zeta, then R_0 and s with two nuclei
  std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const override;

private:
  double exponent_;
  std::vector<double> masses_;
  NuclearFactor nuclear_;
  Molecule molecule_;
  std::array<Particle, 3> particles_;
};
