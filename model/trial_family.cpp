#include "model/trial_family.h"

#include "model/covalent_ionic_start.h"
#include "model/covalent_ionic_trial.h"
#include "model/h2qmc_trial.h"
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
