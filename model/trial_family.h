// The members of the trial family, one table: each member's name as
// --trial takes it, its parameters, where an optimisation of them starts,
// the DMC time step it takes by default, and how to make it at a molecule.
// "h2qmc" is h2qmc's own function with its one parameter beta;
// "optimised" the covalent-ionic function whose parameters an
// optimisation finds at each distance; "moving-nuclei" that function about
// nuclei of finite mass (the molecule's), times a nuclear factor whose
// centre and spread are its parameters. A new member is a row here.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/trial_wave_function.h"

enum class TrialFamily { h2qmc, optimised, moving_nuclei };

struct TrialFamilyMember {
  TrialFamily family;
  const char* name;
  //! DMC's default time step with this member [1/hartree], from its
  //! measured time-step error (bench/README.md).
  double time_step_per_hartree;
  //! Its parameters, in the order the member takes them.
  std::span<const TrialParameter> (*parameters)();
  //! Where an optimisation of its parameters starts at a molecule.
  std::vector<double> (*start)(const Molecule&);
  //! The member at a molecule; throws InvalidTrialParameters.
  std::unique_ptr<TrialWaveFunction> (*make)(const Molecule&, std::span<const double>);
};

std::span<const TrialParameter> h2qmc_parameter_names();
std::vector<double> h2qmc_start_parameters(const Molecule& molecule);
std::unique_ptr<TrialWaveFunction> make_h2qmc_trial(const Molecule&, std::span<const double>);
std::span<const TrialParameter> covalent_ionic_parameter_names();
std::vector<double> covalent_ionic_start_parameters(const Molecule& molecule);
std::unique_ptr<TrialWaveFunction> make_covalent_ionic_trial(const Molecule&,
                                                             std::span<const double>);
std::span<const TrialParameter> moving_nuclei_parameter_names();
std::vector<double> moving_nuclei_start_parameters(const Molecule& molecule);
std::unique_ptr<TrialWaveFunction> make_moving_nuclei_trial(const Molecule&,
                                                            std::span<const double>);

// With h2qmc's own function DMC's time-step error is linear, about 1.2 meV
// per 0.001/hartree at 0.74 Angstrom and twice that at 0.4: at
// 0.005/hartree it stays below a 9 meV error bar. With the optimised one it
// is at most 0.6 meV at 0.04/hartree (0.4 Angstrom; within 0.3 meV from
// 0.74 to 3.0), and at 0.08 it reaches 3 meV at 0.4 Angstrom. With the
// nuclei moving, 0.02/hartree: H2's energy there lies 2.1 +- 0.6e-5
// hartree (4.6 cm^-1 of D_0) above the exact one, and as far at 0.005
// (bench/README.md): no smaller step is taken by default while that is
// not understood.
inline constexpr std::array<TrialFamilyMember, 3> trial_family_members{{
    {TrialFamily::h2qmc, "h2qmc", 0.005, h2qmc_parameter_names, h2qmc_start_parameters,
     make_h2qmc_trial},
    {TrialFamily::optimised, "optimised", 0.04, covalent_ionic_parameter_names,
     covalent_ionic_start_parameters, make_covalent_ionic_trial},
    {TrialFamily::moving_nuclei, "moving-nuclei", 0.02, moving_nuclei_parameter_names,
     moving_nuclei_start_parameters, make_moving_nuclei_trial},
}};

constexpr const TrialFamilyMember& family_member(TrialFamily family) {
  return trial_family_members[std::size_t(family)];
}

std::optional<TrialFamily> trial_family(std::string_view name);
inline const char* family_name(TrialFamily family) {
  return family_member(family).name;
}
inline std::span<const TrialParameter> family_parameters(TrialFamily family) {
  return family_member(family).parameters();
}
inline std::unique_ptr<TrialWaveFunction> make_trial(TrialFamily family, const Molecule& molecule,
                                                     std::span<const double> parameters) {
  return family_member(family).make(molecule, parameters);
}
