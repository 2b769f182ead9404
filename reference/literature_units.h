// The units the literature gives H2 in, CODATA 2018's hartree and bohr, and
// the exact conversions between them and the program's own (reference/
// units.h), which the walks run in: the same atomic units, the hartree and
// the bohr each worth another number of eV and Angstrom. A distance R
// [Angstrom] is R / 0.529177210903 bohr, and that bohr is the program's
// length R / 0.529177210903 * bohr_angstrom; an energy in the program's eV
// is E / hartree_eV hartree, and that hartree 27.211386245988 eV.
#pragma once

#include "reference/units.h"

inline constexpr double codata_hartree_eV = 27.211386245988;   //!< [eV]
inline constexpr double codata_bohr_angstrom = 0.529177210903; //!< [Angstrom]

// A distance [Angstrom] as the program's length [the program's Angstrom], and back.
constexpr double program_length(double angstrom) {
  return angstrom / codata_bohr_angstrom * bohr_angstrom;
}
constexpr double literature_length(double program_angstrom) {
  return program_angstrom / bohr_angstrom * codata_bohr_angstrom;
}

// An energy in the program's eV as hartree, and back.
constexpr double hartree_of_program_eV(double energy) {
  return energy / hartree_eV;
}
constexpr double program_eV_of_hartree(double energy) {
  return energy * hartree_eV;
}

// An energy [hartree] in eV [eV], and back.
constexpr double eV_of_hartree(double energy) {
  return energy * codata_hartree_eV;
}
constexpr double hartree_of_eV(double energy) {
  return energy / codata_hartree_eV;
}
