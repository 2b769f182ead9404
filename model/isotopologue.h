// The six isotopologues of molecular hydrogen: their nuclei's masses
// (CODATA 2018), the reduced mass of the nuclear motion, the energy of
// their two atoms at rest, and what the literature gives for their
// dissociation energy D_0 where it gives it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Isotopologue {
  std::string_view name;                    //!< "H2", "HD", ...
  double nuclear_masses[2];                 //!< [electron masses]
  std::optional<double> measured_d0;        //!< [1/cm]
  std::string_view measured_source;         //!< who measured it
  std::optional<double> nonrelativistic_d0; //!< the Schroedinger equation's, nuclei moving [1/cm]
  std::optional<double> relativistic_qed;   //!< what relativity and QED add to D_0 [1/cm]

  double reduced_mass() const; //!< of the two nuclei [electron masses]
  // Each atom's ground state, -mu/2 hartree with mu = M / (M + 1), summed [hartree].
  double atoms_energy_hartree() const;
};

// H2, HD, D2, HT, DT, T2.
std::span<const Isotopologue> isotopologues();

// Two protons: the first of them.
const Isotopologue& h2();

// By name as listed; empty for another.
std::optional<Isotopologue> isotopologue(std::string_view name);

// The names, for an option's help: "H2, HD, D2, HT, DT or T2".
std::string isotopologue_names();

inline constexpr double wavenumbers_per_hartree = 219474.6313632; //!< [1/cm], CODATA 2018

// D_0 = E(atom 1) + E(atom 2) - E of the molecule's energy E [hartree], in wavenumbers [1/cm].
inline double dissociation_energy(const Isotopologue& molecule, double energy_hartree) {
  return (molecule.atoms_energy_hartree() - energy_hartree) * wavenumbers_per_hartree;
}
