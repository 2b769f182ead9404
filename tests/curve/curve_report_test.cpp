// The report of a curve's constants: the fit's own error, measured on the
// exact curve at the same distances, on a coarse grid and on a fine one;
// the grids refused before any work, and why; the marks of constants that
// few resamples gave; a point whose error dwarfs the rest; a second
// minimum said; errors that fall with the distance, each point weighed
// against its neighbours; and a stop signal's flag ending the bootstrap.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "curve/curve_report.h"
#include "reference/exact_curve.h"
#include "reference/literature_units.h"

namespace {

// The exact energies at an even grid [Angstrom], each with the same error
// [eV]: what a run would give were its points without noise.
std::vector<CurveSample> exact_grid(double from, double to, int points, double error_eV) {
  std::vector<CurveSample> samples;
  for (int i = 0; i < points; ++i) {
    const double d = from + (to - from) * i / (points - 1);
    samples.push_back(
        {d / codata_bohr_angstrom, *exact_energy_hartree(d), hartree_of_eV(error_eV)});
  }
  return samples;
}

const Quantity& quantity(const CurveReport& report, const std::string& name) {
  for (const Quantity& q : report.quantities)
    if (q.name == name)
      return q;
  throw std::invalid_argument(name);
}

struct GridCase {
  const char* name;
  double from, to; //!< [Angstrom]
  int points;
  double least_fit, most_fit; //!< |D_e's fit error| [1/cm]
  ConstantMark mark;          //!< of D_e, ZPE and D_0
};

// Points of 2 meV: the bootstrap's error of D_e some 20 cm^-1. Measured:
// 0.5 to 4.0 Angstrom in 10 (0.74 bohr apart) puts D_e 533 cm^-1 low, ZPE
// 59, D_0 474; 0.4 to 3.0 in 27 (0.19 bohr) 0.17, 0.09 and 0.08 off.
const GridCase grids[] = {
    {"Coarse", 0.5, 4.0, 10, 400, 700, ConstantMark::fit_dominated},
    {"Fine", 0.4, 3.0, 27, 0, 1, ConstantMark::none},
};

class FitError : public ::testing::TestWithParam<GridCase> {};

TEST_P(FitError, IsMeasuredOnTheExactCurveAtTheSameDistances) {
  const GridCase& c = GetParam();
  const std::optional<CurveReport> report =
      curve_report(exact_grid(c.from, c.to, c.points, 0.002), 4);
  ASSERT_TRUE(report);
  const double d_e = std::fabs(quantity(*report, "D_e").fit_error);
  EXPECT_GE(d_e, c.least_fit);
  EXPECT_LE(d_e, c.most_fit);
  for (const char* name : {"D_e", "ZPE", "D_0"}) {
    const Quantity& q = quantity(*report, name);
    EXPECT_EQ(q.mark, c.mark) << name << ": " << q.why;
    if (c.mark == ConstantMark::none) {
      EXPECT_LT(std::fabs(q.fit_error), 1) << name;
    }
    // The points are the exact curve's: what the analysis gives less the
    // exact constant is the fit's error alone, and within the σ that holds it.
    EXPECT_NEAR(q.value - q.exact, q.fit_error, 1e-6 * q.exact) << name;
    EXPECT_LT(std::fabs(q.value - q.exact), 3 * q.combined_error()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, FitError, ::testing::ValuesIn(grids),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
  const char* name;
  std::vector<double> distances; //!< [Angstrom]
  const char* says;              //!< part of the reason; empty: not refused
};

TEST(Grid, ThatCannotGiveTheConstantsIsRefusedBeforeAnyWork) {
  const Refused cases[] = {
      {"two distances", {0.74, 1.4}, "2 distances"},
      {"short of the minimum", {0.3, 0.4, 0.5, 0.6, 0.7}, "stop short of the minimum"},
      {"beyond it", {0.8, 1.0, 1.5, 2.0, 3.0}, "begin beyond the minimum"},
      {"too coarse about it", {0.1, 0.3, 0.74, 2.0, 9.0}, "a step of 2.38 bohr"},
      {"0.5 to 5 in 12", {0.5, 0.909, 1.318, 1.727, 2.136, 2.545, 2.955, 3.364}, "a step of"},
      {"the default grid",
       {0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0},
       ""},
  };
  for (const Refused& c : cases) {
    std::vector<double> bohr;
    for (double d : c.distances)
      bohr.push_back(d / codata_bohr_angstrom);
    const std::optional<AnalysisRefusal> refusal = grid_refusal(bohr);
    if (std::string(c.says).empty()) {
      EXPECT_FALSE(refusal) << c.name << ": " << refusal->why;
    } else {
      ASSERT_TRUE(refusal) << c.name;
      EXPECT_NE(refusal->why.find(c.says), std::string::npos) << c.name << ": " << refusal->why;
    }
  }
}

// Five points with errors of 0.5 eV: a fifth of the resamples have no
// minimum inside, and every constant rests on the others alone.
TEST(CurveReport, ConstantsThatFewResamplesGaveAreMarked) {
  std::vector<CurveSample> samples;
  for (double d : {0.6, 0.7, 0.74, 0.8, 0.9})
    samples.push_back({d / codata_bohr_angstrom, *exact_energy_hartree(d), hartree_of_eV(0.5)});
  const std::optional<CurveReport> report = curve_report(samples, 4);
  ASSERT_TRUE(report);
  EXPECT_GT(report->failed, 20);
  for (const Quantity& q : report->quantities) {
    EXPECT_EQ(q.mark, ConstantMark::untrusted) << q.name;
    EXPECT_NE(q.why.find("resamples alone"), std::string::npos) << q.why;
  }
  EXPECT_NE(marked_quantities(*report).find("D_e"), std::string::npos);
}

// One point of 1 eV among points of 2 meV, beside the minimum: the fit
// weighs it as such, so that D_e's error stays that of the others, and says
// so; the gap it leaves is in the fit's own error.
TEST(CurveReport, APointWhoseErrorDwarfsTheRestWeighsLittle) {
  std::vector<CurveSample> samples = exact_grid(0.4, 3.0, 14, 0.002);
  const std::optional<CurveReport> without = curve_report(samples, 4);
  samples[3].error = hartree_of_eV(1.0);
  const std::optional<CurveReport> with = curve_report(samples, 4);
  ASSERT_TRUE(without && with);
  EXPECT_LT(quantity(*with, "D_e").error, 2 * quantity(*without, "D_e").error);
  EXPECT_GT(std::fabs(quantity(*with, "D_e").fit_error), 5);
  ASSERT_EQ(with->notes.size(), 1u);
  EXPECT_NE(with->notes[0].find("does not pass through it"), std::string::npos);
  // An error the fit cannot weigh at all is refused, with the point.
  samples[3].error = 1e300;
  const std::optional<AnalysisRefusal> refusal = analysis_refusal(samples);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->why.find("beyond what the fit can weigh"), std::string::npos);
  EXPECT_DOUBLE_EQ(refusal->distance, samples[3].distance);
}

// A run's errors fall a hundredfold from the well to two atoms (2 meV at
// 0.2 to 2.2 Angstrom, 0.02 meV by 10): each point is weighed against its
// neighbours, not all the points, and the well keeps its knots (measured:
// D_e 0.6 cm^-1 off on 0.2 to 10 Angstrom in 60; 477 when the points of
// the well counted as ones whose errors dwarf the median of them all).
TEST(CurveReport, ErrorsFallingWithDistanceDwarfNoPoint) {
  std::vector<CurveSample> samples = exact_grid(0.2, 10, 60, 0.002);
  for (CurveSample& s : samples)
    s.error *=
        std::exp(-std::max(0.0, s.distance * codata_bohr_angstrom - 2.2) * std::log(100.0) / 7.8);
  const std::optional<CurveReport> report = curve_report(samples, 4);
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->notes.empty()) << report->notes.front();
  EXPECT_LT(std::fabs(quantity(*report, "D_e").fit_error), 1);
}

// A dip of 0.2 eV at 2.1 to 2.4 Angstrom, its points to 0.5 meV: a second
// minimum, said, the constants those of the lowest.
TEST(CurveReport, ASecondMinimumIsSaid) {
  std::vector<CurveSample> samples = exact_grid(0.4, 3.0, 27, 0.0005);
  for (CurveSample& s : samples)
    if (s.distance * codata_bohr_angstrom > 2.05 && s.distance * codata_bohr_angstrom < 2.45)
      s.energy -= hartree_of_eV(0.2);
  const std::optional<CurveReport> report = curve_report(samples, 4);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->notes.size(), 1u);
  EXPECT_NE(report->notes[0].find("second minimum at 3.96 bohr"), std::string::npos)
      << report->notes[0];
  EXPECT_NEAR(quantity(*report, "R_e").value, 1.4011, 1e-3);
}

TEST(CurveReport, AStopFlagEndsIt) {
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(curve_report(exact_grid(0.4, 3.0, 14, 0.002), 4, h2(), &stop));
}

} // namespace
