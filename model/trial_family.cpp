#include "model/trial_family.h"

#include "model/covalent_ionic_start.h"
#include "model/covalent_ionic_trial.h"
#include "model/h2qmc_trial.h"
#include "model/moving_nuclei_trial.h"
#include "wavefn/constants.h"

std::optional<TrialFamily> trial_family(std::string_view name) {
  for (const TrialFamilyMember& m : trial_family_members)
    if (name == m.name)
      return m.family;
  return std::nullopt;
}

// Any molecule names the parameters alike.
std::span<const TrialParameter> h2qmc_parameter_names() {
  static const H2qmcTrial any(Molecule{1.0}, constants::beta);
  return any.parameter_names();
}

std::vector<double> h2qmc_start_parameters(const Molecule&) {
  return {constants::beta};
}

std::unique_ptr<TrialWaveFunction> make_h2qmc_trial(const Molecule& molecule,
                                                    std::span<const double> parameters) {
  return H2qmcTrial(molecule, constants::beta).with_parameters(parameters);
}

std::span<const TrialParameter> covalent_ionic_parameter_names() {
  static const CovalentIonicTrial any(Molecule{1.0}, fitted_start(Molecule{1.0}));
  return any.parameter_names();
}

std::vector<double> covalent_ionic_start_parameters(const Molecule& molecule) {
  const auto values = fitted_start(molecule).values();
  return {values.begin(), values.end()};
}

std::unique_ptr<TrialWaveFunction> make_covalent_ionic_trial(const Molecule& molecule,
                                                             std::span<const double> parameters) {
  return CovalentIonicTrial(molecule, fitted_start(molecule)).with_parameters(parameters);
}

std::span<const TrialParameter> moving_nuclei_parameter_names() {
  static const MovingNucleiTrial any(proton_mass, proton_mass, {1.0, 0.1});
  return any.parameter_names();
}

// The harmonic ground state of the molecule's nuclei in the Born-Oppenheimer well.
std::vector<double> moving_nuclei_start_parameters(const Molecule& molecule) {
  const auto& m = molecule.nuclear_masses;
  const NuclearFactor start = harmonic_nuclear_factor(reduced_mass(m[0], m[1]), molecule);
  return {start.centre, start.spread};
}

std::unique_ptr<TrialWaveFunction> make_moving_nuclei_trial(const Molecule& molecule,
                                                            std::span<const double> parameters) {
  if (!molecule.nuclei_move())
    throw InvalidTrialParameters("the moving-nuclei trial function needs nuclei of finite mass");
  if (parameters.size() != 2)
    throw InvalidTrialParameters("the moving-nuclei trial function takes 2 parameters");
  const auto& m = molecule.nuclear_masses;
  return std::make_unique<MovingNucleiTrial>(m[0], m[1],
                                             NuclearFactor{parameters[0], parameters[1]}, molecule);
}
