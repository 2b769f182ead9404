// All four particles walking: with nuclei far heavier than protons the
// walk meets the Born-Oppenheimer minimum plus the harmonic zero-point
// energy of that mass, and it reports the nuclei's distance; the drift's
// cap follows the nuclei where they stand.
#include <gtest/gtest.h>

#include <cmath>

#include "model/moving_nuclei_trial.h"
#include "model/trial_family.h"
#include "reference/exact_curve.h"
#include "reference/units.h"
#include "support/short_walks.h"
#include "tasks/scan.h"
#include "walk/move.h"
#include "walk/nuclear_distance.h"

namespace {

// The exact curve's minimum and curvature, by a golden search and central
// differences [hartree, bohr].
struct Well {
  double distance, energy, curvature;
};

Well exact_well() {
  const auto e = [](double r) { return *h2_exact_curve().energy_hartree(r); };
  double a = 1.3, b = 1.5;
  for (int i = 0; i < 200; ++i) {
    const double c = a + (b - a) / 3, d = b - (b - a) / 3;
    (e(c) < e(d) ? b : a) = e(c) < e(d) ? d : c;
  }
  const double r = (a + b) / 2, h = 0.01;
  return {r, e(r), (e(r + h) - 2 * e(r) + e(r - h)) / (h * h)};
}

DistanceResult heavy_walk(double mass, std::uint32_t seed) {
  const Molecule molecule{0, constants::hbm, constants::e2, {mass, mass}};
  ScanSettings s;
  s.seed = seed;
  s.replicas = 4;
  s.threads = 4;
  s.task.trial = {TrialFamily::moving_nuclei, moving_nuclei_start_parameters(molecule)};
  s.distances = {s.task.trial.parameters[0]};
  s.task.nuclear_masses = {mass, mass};
  s.task.variational = walk_settings(100, 0.1, 300, 0);
  s.task.vmc = false;
  s.task.diffusion = walk_settings(100, 0.02, 500, 3000);
  return run_scan(s).front();
}

struct Heavy {
  double mass; //!< of each nucleus [electron masses]
  std::uint32_t seed;
};

class HeavyNuclei : public ::testing::TestWithParam<Heavy> {};

// At 1e8 electron masses the zero-point energy, 0.04 mhartree, is below
// the walk's error: it meets the minimum itself. At 1e4 it is 4.3
// mhartree, some ten errors, and the nuclei's kinetic energy must be
// there; its anharmonic and adiabatic terms (some 0.03 mhartree) are not
// seen. Within 4 sigma of the replicas' combined error, fixed seeds.
TEST_P(HeavyNuclei, MeetTheWellsMinimumPlusItsHarmonicZeroPointEnergy) {
  const Heavy h = GetParam();
  const Well well = exact_well();
  const double mu = h.mass / 2;
  const double zero_point = 0.5 * std::sqrt(well.curvature / mu);
  const DistanceResult r = heavy_walk(h.mass, h.seed);
  ASSERT_TRUE(r.complete);
  ASSERT_FALSE(r.dmc->failed) << r.dmc->note;
  const CombinedEstimate& e = r.dmc->energy;
  EXPECT_LT(e.error / hartree_eV, 1e-3);
  EXPECT_NEAR(e.mean / hartree_eV, well.energy + zero_point, 4 * e.error / hartree_eV)
      << "mass " << h.mass << ", zero-point energy " << zero_point;
  // The nuclei stand within a few spreads of the well's minimum.
  const Estimate* distance = r.replicas[0].dmc->find(nuclear_distance_name);
  ASSERT_NE(distance, nullptr);
  EXPECT_NEAR(distance->mean / bohr_angstrom, well.distance, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Masses, HeavyNuclei, ::testing::Values(Heavy{1e8, 1}, Heavy{1e4, 2}));

} // namespace

namespace {

// The whole molecule moved off the axis: the electrons' capped drift about
// the nuclei where they stand is the fixed nuclei's about the axis.
TEST(MovingNucleiDrift, IsCappedAboutTheNucleiWhereTheyStand) {
  const double h = 0.37, shift[3] = {0.3, -0.2, 0.5}, t = 0.01;
  const double electrons[6] = {0.05, 0.02, 0.33, -0.4, 0.3, -0.1};
  const double gradient[6] = {-3.0, -1.0, 2.0, 1.5, -0.5, 0.7};
  const std::size_t rows = simd::padded_rows(1);
  std::vector<std::vector<double>> fixed_x(6, std::vector<double>(rows)),
      moved_x(12, std::vector<double>(rows)), v(12, std::vector<double>(rows)),
      fixed_drift(6, std::vector<double>(rows)), moved_drift(12, std::vector<double>(rows));
  std::vector<double> fixed_ratio(rows), moved_ratio(rows);
  DriftColumns fixed, moved;
  fixed.rows = moved.rows = rows;
  fixed.coordinates = 6;
  moved.coordinates = 12;
  for (std::size_t k = 0; k < 12; ++k) {
    const double nucleus_z = k == 8 ? -h : k == 11 ? h : 0.0;
    for (std::size_t i = 0; i < rows; ++i) {
      moved_x[k][i] = (k < 6 ? electrons[k] : nucleus_z) + shift[k % 3];
      v[k][i] = k < 6 ? gradient[k] : 0.1;
      if (k < 6)
        fixed_x[k][i] = electrons[k];
    }
    moved.position[k] = moved_x[k].data();
    moved.gradient[k] = v[k].data();
    moved.drift[k] = moved_drift[k].data();
    if (k < 6) {
      fixed.position[k] = fixed_x[k].data();
      fixed.gradient[k] = v[k].data();
      fixed.drift[k] = fixed_drift[k].data();
    }
  }
  fixed.ratio = fixed_ratio.data();
  moved.ratio = moved_ratio.data();
  fixed.half_distance = h;
  moved.half_distance = 0.0; // unused: the nuclei's columns say where they are
  fixed.inverse_bohr = moved.inverse_bohr = 1.0 / bohr_angstrom;
  fixed.electron_variance = moved.electron_variance = t;
  move_kernels().capped_drift(fixed);
  move_kernels().capped_drift(moved);
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(moved_drift[k][0], fixed_drift[k][0], 1e-12) << k;
  EXPECT_LT(fixed_ratio[0], 1.0); // the cap took hold
  EXPECT_NEAR(moved_ratio[0], fixed_ratio[0], 1e-12);
  for (std::size_t k = 6; k < 12; ++k)
    EXPECT_EQ(moved_drift[k][0], 0.1); // the nuclei's own, uncapped
}

} // namespace
