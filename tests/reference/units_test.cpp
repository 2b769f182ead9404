// The conversions to atomic units against the constants of the program's
// Hamiltonian and the digits they are known by, and between the program's
// units and the literature's (CODATA 2018) both ways.
#include <gtest/gtest.h>

#include "reference/exact_curve.h"
#include "reference/literature_units.h"
#include "reference/units.h"
#include "wavefn/trial_parameters.h"

namespace {

TEST(Units, AreThoseOfTheProgramsHamiltonian) {
  EXPECT_NEAR(hartree_eV, 27.19, 0.005);
  EXPECT_NEAR(bohr_angstrom, 0.52994, 0.000005);
  // The trial function's Bohr radius, alpha / 2, is this one rounded to float.
  const TrialParameters p = trial_parameters(0.74f, 0.25f);
  EXPECT_EQ(float(bohr_angstrom), p.alpha / 2);
}

// One bohr is 0.529177210903 Angstrom and the program's 0.529940; one
// hartree 27.211386245988 eV and the program's 27.189891.
TEST(Units, TheLiteraturesAndTheProgramsThroughTheSameBohrAndHartree) {
  EXPECT_NEAR(program_length(codata_bohr_angstrom), bohr_angstrom, 1e-15);
  EXPECT_NEAR(program_length(0.74), 0.74 * 0.5299396 / 0.529177210903, 1e-7);
  EXPECT_NEAR(literature_length(program_length(0.74)), 0.74, 1e-15);
  EXPECT_NEAR(program_length(literature_length(1.3)), 1.3, 1e-15);
  EXPECT_NEAR(hartree_of_program_eV(hartree_eV), 1, 1e-15);
  EXPECT_NEAR(eV_of_hartree(hartree_of_program_eV(-31.9)), -31.9 * 27.211386245988 / 27.1898914,
              1e-6);
  EXPECT_NEAR(program_eV_of_hartree(hartree_of_eV(eV_of_hartree(hartree_of_program_eV(0.002)))),
              0.002, 1e-17);
}

// The literature's numbers in the literature's eV: two atoms at rest at
// 2 x 13.605693 eV, and the curve at 0.74 Angstrom (1.39839 bohr, 0.0027
// bohr inside the minimum of -1.1744759 hartree at 1.4011) at -31.9591 eV,
// each to 0.1 meV.
TEST(Units, EnergiesInTheLiteraturesEV) {
  EXPECT_NEAR(eV_of_hartree(dissociation_limit_hartree), -2 * 13.605693123, 1e-4);
  EXPECT_NEAR(eV_of_hartree(*exact_energy_hartree(0.74)), -31.95908, 1e-4);
  EXPECT_NEAR(*exact_energy_hartree(1.4011 * codata_bohr_angstrom), -1.1744759, 1e-7);
}

} // namespace
