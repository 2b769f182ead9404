// The linear method on samples of the covalent-ionic member's psi^2, drawn
// by the test's own Metropolis walk from fixed seeds: how far it gets from
// h2qmc's own values, that it never hands back a worse variance, and that
// each way of stopping short says so.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/covalent_ionic_start.h"
#include "optimise/linear_method.h"
#include "support/metropolis.h"

namespace {

// The test's Metropolis sample as a batch.
WalkerBatch metropolis_sample(const TrialWaveFunction& trial, int count, std::uint64_t seed) {
  return batch_of(testing_support::metropolis_sample(trial, count, seed));
}

constexpr int sample_size = 4000;

SampleEstimate estimate(const TrialWaveFunction& trial, const WalkerBatch& sample) {
  double sum = 0, squares = 0;
  TrialValues values;
  trial.evaluate(sample, values, nullptr);
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double e = values.local_energy()[i];
    sum += e;
    squares += e * e;
  }
  const double n = double(sample.size());
  return {sum / n, squares / n - (sum / n) * (sum / n), 0.0};
}

// Four rounds of a fresh sample and the linear method on it, as a scan
// would run them, from the h2qmc function's beta = 0.25/A, orbital decay
// and molecular orbital product; the variance then measured on a sample
// of its own. Started there the variance is about 26 eV^2; the optimum
// lies near 3.5 eV^2 (h2qmc's function itself: 68 eV^2).
TEST(LinearMethod, FromTheH2qmcFunctionsValuesLowersTheVarianceFiveTimes) {
  const Molecule molecule{0.74};
  std::unique_ptr<TrialWaveFunction> trial =
      std::make_unique<CovalentIonicTrial>(molecule, h2qmc_start(molecule, 0.25f));
  const double start = estimate(*trial, metropolis_sample(*trial, sample_size, 1)).variance;
  for (int round = 0; round < 4; ++round) {
    const auto sample = metropolis_sample(*trial, sample_size, 10 + round);
    const OptimisationResult result = optimise_linear_method(*trial, sample);
    trial = trial->with_parameters(result.parameters);
  }
  const double end = estimate(*trial, metropolis_sample(*trial, sample_size, 2)).variance;
  EXPECT_LT(end, start / 5) << "from " << start << " to " << end << " eV^2";
}

struct Case {
  double distance; //!< [Angstrom]
  bool from_h2qmc; //!< or from the fitted start
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.distance << (c.from_h2qmc ? " A from h2qmc" : " A fitted");
}

class NeverWorse : public ::testing::TestWithParam<Case> {};

// Near the optimum (fitted) and far from it (h2qmc), short and stretched:
// the parameters that come back never have a variance above the start's
// beyond its standard error, on the sample and on a fresh one, nor a
// higher energy there beyond the fresh sample's error.
TEST_P(NeverWorse, ReturnsParametersNoWorseThanTheStart) {
  const Case c = GetParam();
  const Molecule molecule{c.distance};
  const CovalentIonicTrial trial(molecule, c.from_h2qmc ? h2qmc_start(molecule, 0.25f)
                                                        : fitted_start(molecule));
  const auto sample = metropolis_sample(trial, sample_size, 3);
  const OptimisationResult result = optimise_linear_method(trial, sample);
  EXPECT_LE(result.after.variance, result.before.variance + result.before.variance_error);
  EXPECT_EQ(result.improved, result.parameters != trial.parameters());

  const auto optimised = trial.with_parameters(result.parameters);
  const auto fresh_start = metropolis_sample(trial, sample_size, 4);
  const auto fresh_end = metropolis_sample(*optimised, sample_size, 4);
  const SampleEstimate before = estimate(trial, fresh_start),
                       after = estimate(*optimised, fresh_end);
  const double energy_error = std::sqrt((before.variance + after.variance) / sample_size);
  EXPECT_LT(after.variance, 1.2 * before.variance);
  EXPECT_LT(after.energy, before.energy + 3 * energy_error);
}

INSTANTIATE_TEST_SUITE_P(Distances, NeverWorse,
                         ::testing::Values(Case{0.4, true}, Case{0.4, false}, Case{1.4, false},
                                           Case{3.0, true}, Case{3.0, false}));

// A sample that no step may leave (every step would need more than the
// whole sample effective): the start comes back, and why it stopped.
TEST(LinearMethod, KeepsTheStartWhenNoStepCanBeJudged) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial trial(molecule, h2qmc_start(molecule, 0.25f));
  LinearMethodSettings settings;
  settings.least_effective_fraction = 1.01;
  const OptimisationResult result =
      optimise_linear_method(trial, metropolis_sample(trial, 500, 5), settings);
  EXPECT_FALSE(result.improved);
  EXPECT_EQ(result.steps_taken, 0);
  EXPECT_EQ(result.parameters, trial.parameters());
  EXPECT_EQ(result.after.energy, result.before.energy);
  EXPECT_EQ(result.end, LinearMethodEnd::no_step);
}

// One step allowed, from far off: better parameters come back, and it
// says that it had not finished.
TEST(LinearMethod, SaysWhenItRanOutOfSteps) {
  const Molecule molecule{0.74};
  const CovalentIonicTrial trial(molecule, h2qmc_start(molecule, 0.25f));
  LinearMethodSettings settings;
  settings.steps = 1;
  const OptimisationResult result =
      optimise_linear_method(trial, metropolis_sample(trial, 1000, 6), settings);
  EXPECT_TRUE(result.improved);
  EXPECT_EQ(result.steps_taken, 1);
  EXPECT_LT(result.after.energy, result.before.energy);
  EXPECT_EQ(result.end, LinearMethodEnd::out_of_steps);
}

// A stand-in whose one parameter s lowers the mean local energy by s eV
// and raises its variance as s^2: E_L + s (k x1 - 1), k = 30/A, where x1,
// odd under a reflection of the molecule, does not correlate with E_L.
// ln psi + s (z1^2 + z2^2) / 2 gives the linear method a derivative to
// work with. Not a Hamiltonian's local energy, but the energy asks for
// ever larger s, and the variance for none.
class EnergyAgainstVariance final : public TrialWaveFunction {
public:
  EnergyAgainstVariance(const Molecule& molecule, double s)
      : member_(molecule, fitted_start(molecule)), s_(s) {}

  const Molecule& molecule() const override { return member_.molecule(); }
  void evaluate(const WalkerBatch& positions, TrialValues& values,
                Columns* log_derivatives) const override {
    member_.evaluate(positions, values, nullptr);
    if (log_derivatives)
      log_derivatives->reshape(1, positions.size());
    const double *x1 = positions.coordinate(0, 0), *z1 = positions.coordinate(0, 2);
    const double* z2 = positions.coordinate(1, 2);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const double spread = z1[i] * z1[i] + z2[i] * z2[i];
      values.log_psi()[i] += s_ * spread / 2;
      values.local_energy()[i] += s_ * (30.0 * x1[i] - 1.0);
      values.gradient(0, 2)[i] += s_ * z1[i];
      values.gradient(1, 2)[i] += s_ * z2[i];
      if (log_derivatives)
        (*log_derivatives)[0][i] = spread / 2;
    }
  }
  std::span<const TrialParameter> parameter_names() const override { return {&name_, 1}; }
  std::vector<double> parameters() const override { return {s_}; }
  std::unique_ptr<TrialWaveFunction> with_parameters(std::span<const double> p) const override {
    return std::make_unique<EnergyAgainstVariance>(member_.molecule(), p[0]);
  }

private:
  CovalentIonicTrial member_;
  double s_;
  TrialParameter name_{"s", "s", ""};
};

TEST(LinearMethod, KeepsTheBestVarianceWhenTheEnergyAsksForWorse) {
  const Molecule molecule{0.74};
  const EnergyAgainstVariance trial(molecule, 0.0);
  const OptimisationResult result =
      optimise_linear_method(trial, metropolis_sample(trial, sample_size, 7));
  EXPECT_LE(result.after.variance, result.before.variance + result.before.variance_error);
  EXPECT_TRUE(result.variance_rose);
  const auto returned = trial.with_parameters(result.parameters);
  const auto fresh = metropolis_sample(*returned, sample_size, 8);
  EXPECT_LT(estimate(*returned, fresh).variance, 1.2 * result.before.variance);
}

TEST(LinearMethod, RefusesASampleItCannotUse) {
  const Molecule molecule{0.75}; // the protons at z = -0.375 and 0.375, floats exactly
  const CovalentIonicTrial trial(molecule, fitted_start(molecule));
  const float h = float(molecule.half_distance());
  const std::vector<Walker> one{{0.1f, 0.0f, h, 0.0f, 0.1f, -h}};
  // An electron on a proton: the cusp's 1/r terms are 0/0 there.
  const std::vector<Walker> on_proton{{0.1f, 0.0f, h, 0.0f, 0.1f, -h},
                                      {0.0f, 0.0f, h, 0.0f, 0.1f, -h}};
  EXPECT_THROW(optimise_linear_method(trial, WalkerBatch(2, 0)), std::invalid_argument);
  EXPECT_THROW(optimise_linear_method(trial, batch_of(one)), std::invalid_argument);
  EXPECT_THROW(optimise_linear_method(trial, batch_of(on_proton)), std::invalid_argument);
}

} // namespace
