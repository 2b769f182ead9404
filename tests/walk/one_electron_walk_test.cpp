// DMC with nuclei of finite mass where the answer is known exactly: a
// hydrogen atom whose proton moves, and positronium (a "nucleus" of the
// electron's mass), from a deliberately wrong exponent, so that the local
// energy varies and the walk has to do the work: the move's variance and
// drift over each particle's mass, the Green's function with each mass in
// its exponent, tau_eff and the weights.
#include <gtest/gtest.h>

#include <cmath>

#include "model/one_electron_trial.h"
#include "reference/units.h"
#include "support/short_walks.h"
#include "walk/dmc.h"
#include "walk/vmc.h"

namespace {

struct Atom {
  const char* name;
  double mass;           //!< of the nucleus [electron masses]
  double exponent_share; //!< zeta / mu
  std::uint32_t seed;
};

class OneElectronAtom : public ::testing::TestWithParam<Atom> {};

// The energy within 4 sigma of -mu/2 (fixed seeds), and for the proton
// many sigma from the infinite mass's -1/2 (2.7e-4 hartree away), which a
// walk that moved the nucleus as an electron or not at all would give.
TEST_P(OneElectronAtom, HasEnergyMinusHalfTheReducedMass) {
  const Atom a = GetParam();
  const double mu = a.mass / (a.mass + 1.0);
  const OneElectronTrial trial(a.exponent_share * mu, {a.mass});
  const WalkSettings vmc = walk_settings(500, 0.5, 200, 0);
  WalkerBatch ensemble =
      initial_ensemble(trial, vmc.walkers, {a.seed, 0.0f, 0, StreamPurpose::start});
  const WalkResult v = run_vmc(trial, vmc, ensemble, {a.seed, 0.0f, 0, StreamPurpose::vmc}, {});
  ASSERT_FALSE(v.failed);
  const WalkResult d = run_dmc(trial, walk_settings(500, 0.05, 400, 30000), ensemble,
                               {a.seed, 0.0f, 0, StreamPurpose::dmc}, {});
  ASSERT_FALSE(d.failed) << d.note;
  const double energy = d.energy.mean / hartree_eV, error = d.energy.error / hartree_eV;
  EXPECT_NEAR(energy, -0.5 * mu, 4 * error) << a.name << ", error " << error;
  if (a.mass > 1) {
    EXPECT_GT(energy + 0.5, 8 * error) << a.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Masses, OneElectronAtom,
                         ::testing::Values(Atom{"hydrogen", proton_mass, 0.99, 1},
                                           Atom{"positronium", 1.0, 0.9, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
