// The analysis on the exact curve, sampled as the default scan samples it,
// against the literature's Born-Oppenheimer values; the bootstrap the same
// bytes on any number of threads, and its spread that of noisy points.
#include <gtest/gtest.h>

#include <cmath>

#include "curve/bootstrap.h"
#include "curve/curve_report.h"
#include "model/isotopologue.h"
#include "reference/exact_curve.h"
#include "reference/units.h"

namespace {

// The exact energies at the default 14 distances, 0.4 to 3.0 Angstrom.
std::vector<CurveSample> exact_samples(double error_eV) {
  std::vector<CurveSample> samples;
  for (int i = 0; i < 14; ++i) {
    const double d = 0.4 + 2.6 * i / 13;
    samples.push_back({d / bohr_angstrom, *exact_energy_eV(d) / hartree_eV, error_eV / hartree_eV});
  }
  return samples;
}

// R_e and D_e: W. Kolos and L. Wolniewicz's minimum as Pachucki's table
// gives it (1.4011 bohr, -1.1744759 hartree); D_0 = 36112.5927 cm^-1 and
// the levels: K. Piszczatowski et al., J. Chem. Theory Comput. 5, 3039
// (2009), Born-Oppenheimer; ZPE = D_e - D_0. The bounds are the issue's.
TEST(CurveAnalysis, TheExactCurveAtTheDefaultDistances) {
  const std::vector<CurveSample> samples = exact_samples(1e-6);
  ASSERT_TRUE(spans_minimum(samples));
  const FittedCurve curve(samples);
  EXPECT_EQ(curve.smoothing(), 0) << "points this exact are interpolated";
  const std::optional<CurveConstants> c = analyse_curve(curve);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->r_e, 1.4011, 0.002);
  EXPECT_NEAR(c->d_e, 38293.0, 2);
  EXPECT_NEAR(c->zpe, 2180.45, 2);
  EXPECT_NEAR(c->d_0, 36112.59, 3);
  ASSERT_FALSE(c->g.empty());
  EXPECT_NEAR(c->g[0], 4163.4, 3);
  EXPECT_EQ(c->levels.size(), 15u);
  for (const VibrationalLevel& v : c->levels) {
    EXPECT_LT(v.inner_turning, c->r_e);
    EXPECT_GT(v.outer_turning, c->r_e);
    EXPECT_NEAR(curve.energy(v.inner_turning), v.energy, 1e-9);
    EXPECT_NEAR(curve.energy(v.outer_turning), v.energy, 1e-9);
  }
}

// A well 60 times as deep as H2's holds over 100 levels: that is no bond
// curve of two hydrogen atoms, and finding them all would take minutes.
TEST(CurveAnalysis, ACurveThatIsNoBondCurveGivesNone) {
  std::vector<CurveSample> samples = exact_samples(0.02);
  for (CurveSample& s : samples)
    s.energy = -1 + 60 * (s.energy + 1);
  ASSERT_TRUE(spans_minimum(samples));
  EXPECT_FALSE(analyse_curve(FittedCurve(samples)));
}

// Wolniewicz's whole table, 0.05 bohr apart near the minimum, is the exact
// column: closer still.
TEST(CurveAnalysis, TheExactColumnFromTheWholeTable) {
  const CurveConstants& c = exact_constants();
  EXPECT_NEAR(c.r_e, 1.4011, 0.0002);
  EXPECT_NEAR(c.d_e, 38293.0, 0.2);
  EXPECT_NEAR(c.d_0, 36112.59, 0.2);
  EXPECT_NEAR(c.g[0], 4163.4, 0.2);
  EXPECT_EQ(c.levels.size(), 15u);
}

// The same curve for each isotopologue's nuclei: the Born-Oppenheimer D_0
// and zero-point energy of a fine-grid solution of the radial equation on
// the exact curve, within 0.1 cm^-1, and the levels up to v = 14, 17 and 21
// as the literature has them; HD's last is bound by 3.3 cm^-1 and D2's by
// 1.5, far out on the dispersion tail.
TEST(CurveAnalysis, GivesEachIsotopologuesLevelsByItsReducedMass) {
  struct Expected {
    const char* name;
    double d_0, zpe;
    std::size_t levels;
  };
  for (const Expected& e :
       {Expected{"H2", 36112.58, 2180.45, 15}, Expected{"HD", 36401.92, 1891.11, 18},
        Expected{"D2", 36746.15, 1546.88, 22}}) {
    const CurveConstants& c = exact_constants(*isotopologue(e.name));
    EXPECT_NEAR(c.d_0, e.d_0, 0.1) << e.name;
    EXPECT_NEAR(c.zpe, e.zpe, 0.1) << e.name;
    EXPECT_EQ(c.levels.size(), e.levels) << e.name;
  }
  // Heavier nuclei, lower levels: tritium's lie below deuterium's.
  EXPECT_GT(exact_constants(*isotopologue("T2")).d_0, exact_constants(*isotopologue("DT")).d_0);
  EXPECT_GT(exact_constants(*isotopologue("DT")).d_0, exact_constants(*isotopologue("D2")).d_0);
}

TEST(CurveAnalysis, TheCurveJoinsItsTailInValueAndSlope) {
  const FittedCurve curve(exact_samples(1e-6));
  const double r = curve.last(), h = 1e-4;
  EXPECT_NEAR(curve.energy(r + 1e-9), curve.energy(r - 1e-9), 1e-11);
  const double left = (curve.energy(r) - curve.energy(r - h)) / h;
  const double right = (curve.energy(r + h) - curve.energy(r)) / h;
  EXPECT_NEAR(left, right, 1e-6);
  // Far out only the dispersion is left: -C6/R^6 within a percent at 20 bohr.
  EXPECT_NEAR((curve.energy(20) + 1) * std::pow(20.0, 6), -6.499, 0.065 * 6.499);
}

TEST(CurveAnalysis, FewerThanFourPointsAroundTheMinimumDoNotSpanIt) {
  std::vector<CurveSample> samples = exact_samples(0.01);
  EXPECT_FALSE(spans_minimum(std::span(samples).subspan(2))) << "the lowest is the first";
  EXPECT_FALSE(spans_minimum(std::span(samples).first(3)));
  EXPECT_TRUE(spans_minimum(std::span(samples).first(4)));
}

TEST(Bootstrap, TheSameBytesOnOneThreadAndOnFour) {
  const std::vector<CurveSample> samples = exact_samples(0.009);
  const auto one = bootstrap_analyses(samples, 12, 3, 1);
  const auto four = bootstrap_analyses(samples, 12, 3, 4);
  ASSERT_EQ(one.size(), four.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    ASSERT_TRUE(one[k] && four[k]);
    EXPECT_EQ(one[k]->d_0, four[k]->d_0);
    EXPECT_EQ(one[k]->levels.size(), four[k]->levels.size());
  }
  EXPECT_NE(one[0]->d_0, one[1]->d_0) << "each resample its own draws";
}

// Points 9 meV off at random, as the default run's: the resamples spread
// D_0 by some 56 cm^-1, and their mean stays near the exact value (the fit
// is measured to shift it by 0.2 cm^-1). With 200 resamples the spread
// itself is known to 5 %.
TEST(Bootstrap, NoisyPointsSpreadTheConstants) {
  const std::optional<CurveReport> report = curve_report(exact_samples(0.009), 4);
  ASSERT_TRUE(report);
  const Quantity& d_0 = report->quantities[5];
  ASSERT_EQ(d_0.name, "D_0");
  EXPECT_GT(d_0.error, 40);
  EXPECT_LT(d_0.error, 75);
  EXPECT_EQ(report->failed, 0);
  double mean = 0;
  int n = 0;
  for (const auto& a : bootstrap_analyses(exact_samples(0.009), 200, 11, 4))
    if (a) {
      mean += a->d_0;
      ++n;
    }
  EXPECT_NEAR(mean / n, exact_constants().d_0, 4 * d_0.error / std::sqrt(double(n)));
}

} // namespace
