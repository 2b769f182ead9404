// The one-electron trial functions with moving nuclei: the hydrogen atom's
// exact exponent gives -mu/2 everywhere, and H2+'s local energy and
// gradient, evaluated through the walks' interface, meet a five-point
// finite-difference Hamiltonian of its three particles; d ln psi / dp
// meets the differences of ln psi between neighbouring members.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/one_electron_trial.h"

namespace {

const Molecule units;

TEST(OneElectronTrial, HydrogensExactExponentHasNoVariance) {
  for (double mass : {proton_mass, deuteron_mass, 1.0}) {
    const double mu = reduced_mass(mass, 1.0);
    const OneElectronTrial trial(mu, {mass});
    for (const std::vector<double>& x : {std::vector<double>{0.1, 0.2, 0.3, 0, 0, 0},
                                         std::vector<double>{-1.5, 0.7, 2.2, 0.4, -0.3, 0.9}})
      EXPECT_NEAR(trial.at(x).local_energy / units.hartree(), -0.5 * mu, 1e-12) << mass;
  }
}

// Electron, nucleus A, nucleus B [Angstrom].
const std::vector<std::vector<double>> ion_positions = {
    {0.1, 0.2, 0.3, 0, 0, -0.53, 0, 0, 0.53},
    {0.9, -0.4, 1.2, 0.3, 0.2, -0.5, -0.4, 0.5, 0.6},
    {0.05, 0.03, 0.5, -0.5, 0.2, -0.6, 0.02, 0.01, 0.47}};

TEST(OneElectronTrial, IonsLocalEnergyIsTheFiniteDifferenceHamiltonians) {
  const double masses[3] = {1.0, proton_mass, deuteron_mass};
  const OneElectronTrial trial(1.24, {masses[1], masses[2]}, {1.09, 0.12});
  const double h = 1e-4;
  auto difference = [h](auto&& f) {
    return (8 * (f(h) - f(-h)) - (f(2 * h) - f(-2 * h))) / (12 * h);
  };
  for (const auto& x : ion_positions) {
    const TrialPoint point = trial.at(x);
    double kinetic = 0, coulomb = 0;
    for (int k = 0; k < 9; ++k) {
      auto moved = [&](double step) {
        std::vector<double> y = x;
        y[k] += step;
        return trial.at(y);
      };
      const double first = difference([&](double step) { return moved(step).log_psi; });
      const double second = difference([&](double step) { return moved(step).gradient[k]; });
      EXPECT_NEAR(point.gradient[k], first, 1e-7 * (1 + std::abs(first))) << "coordinate " << k;
      kinetic +=
          -0.5 * units.hbm / masses[k / 3] * (second + point.gradient[k] * point.gradient[k]);
    }
    const double charge[3] = {-1, 1, 1};
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j)
        coulomb += charge[i] * charge[j] * units.e2 /
                   std::hypot(x[3 * i] - x[3 * j], x[3 * i + 1] - x[3 * j + 1],
                              x[3 * i + 2] - x[3 * j + 2]);
    EXPECT_NEAR(point.local_energy, kinetic + coulomb, 1e-7);
    // The parameters' derivatives.
    const std::vector<double> d = trial.log_derivatives(x), p = trial.parameters();
    ASSERT_EQ(d.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      std::vector<double> up = p, down = p;
      up[k] += 1e-6;
      down[k] -= 1e-6;
      const double numeric =
          (trial.with_parameters(up)->at(x).log_psi - trial.with_parameters(down)->at(x).log_psi) /
          2e-6;
      EXPECT_NEAR(d[k], numeric, 1e-6 * (1 + std::abs(numeric))) << "parameter " << k;
    }
  }
}

TEST(OneElectronTrial, RefusesWhatItCannotBe) {
  EXPECT_THROW(OneElectronTrial(1.0, {}), std::invalid_argument);
  EXPECT_THROW(OneElectronTrial(1.0, {1.0, 2.0, 3.0}), std::invalid_argument);
  EXPECT_THROW(OneElectronTrial(0.0, {proton_mass}), InvalidTrialParameters);
  EXPECT_THROW(OneElectronTrial(1.0, {proton_mass, proton_mass}, {0.0, 0.1}),
               InvalidTrialParameters);
}

} // namespace
