// What the covalent-ionic member owes beyond the family's table: the
// symmetries of H2, values that stay finite where the orbitals underflow,
// and starting points it accepts at every distance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/covalent_ionic_start.h"

namespace {

const CovalentIonicParameters every_term{1.8, 0.3, 0.5, 0.7, 3.0, 0.2, -0.8};

const std::vector<Walker> walkers = {{0.1f, 0.2f, 0.3f, -0.2f, 0.1f, -0.4f},
                                     {-0.5f, 0.3f, -0.9f, 0.4f, -0.6f, 1.1f},
                                     {1.2f, -0.7f, 0.2f, -0.3f, 0.9f, 1.5f},
                                     {0.3f, 0.1f, 1.4f, 0.2f, -0.2f, 1.6f}};

Walker exchanged(const Walker& w) {
  return {w[3], w[4], w[5], w[0], w[1], w[2]};
}

// Through the midpoint: the protons change places.
Walker inverted(const Walker& w) {
  return {-w[0], -w[1], -w[2], -w[3], -w[4], -w[5]};
}

// Exchanging the electrons, or the protons, leaves psi and the local
// energy as they are and carries the gradient along.
TEST(CovalentIonicTrial, HasTheSymmetriesOfTheMolecule) {
  for (double distance : {0.74, 2.6}) {
    const CovalentIonicTrial trial(Molecule{distance}, every_term);
    for (const Walker& w : walkers) {
      const TrialPoint point = trial.at(w);
      const TrialPoint swapped = trial.at(exchanged(w));
      const TrialPoint mirrored = trial.at(inverted(w));
      EXPECT_NEAR(swapped.log_psi, point.log_psi, 1e-12);
      EXPECT_NEAR(mirrored.log_psi, point.log_psi, 1e-12);
      EXPECT_NEAR(swapped.local_energy, point.local_energy, 1e-9);
      EXPECT_NEAR(mirrored.local_energy, point.local_energy, 1e-9);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(swapped.gradient[k], point.gradient[k + 3], 1e-12);
        EXPECT_NEAR(mirrored.gradient[k], -point.gradient[k], 1e-12);
      }
    }
  }
}

// Both electrons some hundred Angstrom out: each orbital alone underflows
// no double there, their products do, and psi must not become 0.
TEST(CovalentIonicTrial, StaysFiniteWhereTheOrbitalProductUnderflows) {
  const CovalentIonicTrial trial(Molecule{0.74}, every_term);
  for (const Walker& w : {Walker{300.0f, 0.0f, 10.0f, -250.0f, 40.0f, 0.0f},
                          Walker{0.0f, 0.0f, 400.0f, 0.0f, 0.5f, 399.0f}}) {
    const TrialPoint point = trial.at(w);
    EXPECT_TRUE(std::isfinite(point.log_psi));
    EXPECT_LT(point.log_psi, -500.0);
    EXPECT_TRUE(std::isfinite(point.local_energy));
    for (double g : point.gradient)
      EXPECT_TRUE(std::isfinite(g));
    for (double d : trial.log_derivatives(w))
      EXPECT_TRUE(std::isfinite(d));
  }
}

// Both starts give a member at any distance the scan may ask for, the
// fitted one also beyond the range it was fitted over.
TEST(CovalentIonicStart, GivesParametersTheMemberAcceptsAtEveryDistance) {
  for (double distance = 0.2; distance <= 10.0; distance += 0.1) {
    const Molecule molecule{distance};
    EXPECT_NO_THROW(CovalentIonicTrial(molecule, h2qmc_start(molecule, 0.25f))) << distance;
    EXPECT_NO_THROW(CovalentIonicTrial(molecule, fitted_start(molecule))) << distance;
  }
}

// Past the fits the start goes on from their values, with no step, to the
// separated atoms: at 10 Angstrom each electron's factors of its own
// proton are the atom's exp(-r/a0), and the ionic terms are gone.
TEST(CovalentIonicStart, GoesOnFromTheFitsToTheSeparatedAtoms) {
  const auto at = [](double distance) { return fitted_start(Molecule{distance}).values(); };
  const auto last_fitted = at(3.0), just_beyond = at(3.0 + 1e-9);
  for (std::size_t k = 0; k < last_fitted.size(); ++k)
    EXPECT_NEAR(just_beyond[k], last_fitted[k], 1e-7 * std::fabs(last_fitted[k]) + 1e-12) << k;
  EXPECT_TRUE(ionic_weight_judged(Molecule{3.0}));
  EXPECT_FALSE(ionic_weight_judged(Molecule{3.0 + 1e-9}));
  const Molecule far{10.0};
  const CovalentIonicParameters p = fitted_start(far);
  const double a0 = far.bohr();
  EXPECT_NEAR(p.zeta, 1 / a0, 1e-5);
  EXPECT_NEAR(p.core, a0, 1e-5);
  EXPECT_NEAR(p.delta, 1 / a0, 1e-5);
  EXPECT_NEAR(p.eta, 0, 1e-6);
  EXPECT_NEAR(p.pair, 0, 1e-6);
  EXPECT_LT(p.ionic_weight, 1e-6);
  EXPECT_LT(at(5.0)[2], at(4.0)[2]) << "the ionic weight falls all the way";
}

// Where the forms overlap, the start from h2qmc's own function has its
// values: the orbital decay 1/aorb, with aorb from the cusp condition
// aorb (1 + exp(-R / aorb)) = a0 (to its float rounding), beta, and the
// molecular orbital product.
TEST(CovalentIonicStart, FromTheH2qmcFunctionTakesItsValues) {
  const Molecule molecule{0.74};
  const CovalentIonicParameters p = h2qmc_start(molecule, 0.25f);
  const double aorb = 1.0 / p.zeta;
  EXPECT_NEAR(aorb * (1.0 + std::exp(-molecule.distance / aorb)), molecule.bohr(), 1e-6);
  EXPECT_EQ(p.beta, 0.25);
  EXPECT_EQ(p.ionic_weight, 1.0);
  EXPECT_EQ(p.eta, 0.0);
  EXPECT_EQ(p.pair, 0.0);
}

} // namespace
