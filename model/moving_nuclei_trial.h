// A trial function for hydrogen with moving nuclei: two electrons and two
// nuclei of finite mass, each particle with its own kinetic energy.
//   psi = psi_el(r_1A, r_1B, r_2A, r_2B, r_12; p(R)) chi(R),
// psi_el the optimised covalent-ionic function (covalent_ionic_trial.h)
// about nuclei wherever they are, its parameters p the smooth fits of the
// optimum at the instantaneous distance R (covalent_ionic_fits.h), the
// electron-nucleus cusp that of the pair's reduced mass, and
//   chi(R) = exp(-(R - R_0)^2 / (4 s^2)) / R,
// the J = 0 vibrational state u(R)/R of a Gaussian u of spread s about R_0.
// psi depends on the six distances alone, so the centre of mass has no
// drift and no energy (distance_function.h). The local energy is that of
// the full non-relativistic Hamiltonian: all four kinetic energies, the
// nuclei's by the chain rule through p(R) included, and all six Coulomb
// pairs. Particles in the order electron 1, electron 2, nucleus A, B.
#pragma once

#include <array>

#include "model/distance_function.h"
#include "model/molecule.h"
#include "model/trial_wave_function.h"

struct NuclearFactor {
  double centre; //!< R_0 [Angstrom]
  double spread; //!< s, the spread of R under chi^2 R^2 [Angstrom]
};

// The harmonic ground state of the Born-Oppenheimer well for nuclei of
// this reduced mass [electron masses], R_0 moved out by the well's
// cubic anharmonicity to first order.
NuclearFactor harmonic_nuclear_factor(double reduced_mass, const Molecule& units = {});

// As a member of the walks' family its parameters are the nuclear factor's
// R_0 and s, and its molecule that of its nuclei's masses, standing at R_0.
class MovingNucleiTrial final : public TrialWaveFunction {
public:
  static constexpr int particle_count = 4;
  using Point = ParticlePoint<particle_count>;
  using Position = Positions<particle_count>;

  // Nuclear masses in electron masses (infinity holds a nucleus still);
  // units gives hbm and e2. Throws InvalidTrialParameters for a spread or
  // centre not above 0.
  MovingNucleiTrial(double mass_a, double mass_b, const NuclearFactor& nuclear,
                    const Molecule& units = {});

  // At one walker, as the tests and the batch take it.
  Point point(const Position& position) const;

  const Molecule& molecule() const override { return molecule_; }
  std::span<const Particle> particles() const override { return particles_; }
  void evaluate(const WalkerBatch& positions, TrialValues& values,
                Columns* log_derivatives) const override;
  std::span<const TrialParameter> parameter_names() const override;
  std::vector<double> parameters() const override;
  std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const override;

  const NuclearFactor& nuclear_factor() const { return nuclear_; }

private:
  std::array<Particle, particle_count> particles_;
  NuclearFactor nuclear_;
  Molecule molecule_;
  double reduced_[2]; //!< of an electron and each nucleus [electron masses]
};
