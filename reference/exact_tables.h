// The published tables of H2's exact non-relativistic Born-Oppenheimer
// energy (electronic energy and 1/R together) against the proton distance:
// L. Wolniewicz's, 54 distances from 0.2 to 11 bohr, the one the exact
// curve runs through, and K. Pachucki's, 20 distances from 0.4 to 10 bohr,
// more precise and sparser, which checks it (at the 18 distances both give
// they agree to 1e-7 hartree, and Pachucki's 2.5 and 3.5 bohr lie between
// Wolniewicz's points).
#pragma once

#include <span>

struct ExactPoint {
  double distance; //!< proton distance [bohr]
  double energy;   //!< Born-Oppenheimer energy, nuclear repulsion included [hartree]
};

// L. Wolniewicz, J. Chem. Phys. 99, 1851 (1993), Table II: distance increasing.
std::span<const ExactPoint> wolniewicz_1993_table();

// K. Pachucki, Phys. Rev. A 82, 032509 (2010), Table IV (J. S. Sims and S.
// A. Hagstrom, J. Chem. Phys. 124, 094101 (2006), agree to 1e-11 hartree):
// distance increasing.
std::span<const ExactPoint> pachucki_2010_table();
