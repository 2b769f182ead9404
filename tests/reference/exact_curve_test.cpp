// The exact curve: Wolniewicz's table reproduced and checked against
// Pachucki's, each interior point predicted by the curve through the others,
// the minimum where the literature puts it, the long-range tail beyond the
// table, nothing below it, and the program's units.
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reference/exact_curve.h"
#include "reference/units.h"

namespace {

constexpr double meV_per_hartree = 27211.386245988;

TEST(ExactCurve, ReproducesEveryTablePoint) {
  for (const ExactPoint& p : wolniewicz_1993_table()) {
    EXPECT_NEAR(*h2_exact_curve().energy_hartree(p.distance), p.energy, 1e-12) << p.distance;
    EXPECT_NEAR(*exact_energy_eV(p.distance * bohr_angstrom), p.energy * hartree_eV,
                1e-11 * hartree_eV)
        << p.distance;
  }
}

// The two tables at the 18 distances both give, and the curve at the two
// Pachucki gives between Wolniewicz's points (2.5 and 3.5 bohr): Wolniewicz
// quotes 1e-9 hartree, Pachucki 1e-12; they differ by up to 9.9e-8 (at 0.4
// bohr), and the curve lies 3.8e-8 and 3.3e-8 off at 2.5 and 3.5.
TEST(ExactCurve, AgreesWithPachuckisTable) {
  int shared = 0, between = 0;
  for (const ExactPoint& p : pachucki_2010_table()) {
    bool listed = false;
    for (const ExactPoint& w : wolniewicz_1993_table())
      if (std::fabs(w.distance - p.distance) < 1e-9) {
        EXPECT_NEAR(w.energy, p.energy, 1e-7) << p.distance;
        listed = true;
      }
    shared += listed;
    if (!listed) {
      EXPECT_NEAR(*h2_exact_curve().energy_hartree(p.distance), p.energy, 1e-7) << p.distance;
      ++between;
    }
  }
  EXPECT_EQ(shared, 18);
  EXPECT_EQ(between, 2);
}

struct LeftOut {
  std::size_t index;
  double bound; //!< [meV]
};

void PrintTo(const LeftOut& c, std::ostream* os) {
  *os << wolniewicz_1993_table()[c.index].distance;
}

// Measured: 0.029 meV at 0.3 bohr, 0.004 at 0.4, at most 0.009 from 0.5
// bohr on; the bounds a little above. Leaving a point out doubles the step
// about it, and a polynomial through twelve points errs as the step's
// twelfth power: the whole table's own error is far below these.
std::vector<LeftOut> interior_points() {
  std::vector<LeftOut> cases;
  const auto table = wolniewicz_1993_table();
  for (std::size_t k = 1; k + 1 < table.size(); ++k)
    cases.push_back({k, table[k].distance < 0.35 ? 0.035 : 0.012});
  return cases;
}

class LeaveOneOut : public ::testing::TestWithParam<LeftOut> {};

TEST_P(LeaveOneOut, TheOthersPredictThePoint) {
  const auto table = wolniewicz_1993_table();
  std::vector<ExactPoint> others;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (i != GetParam().index)
      others.push_back(table[i]);
  const BornOppenheimerCurve curve(others);
  const ExactPoint& left_out = table[GetParam().index];
  EXPECT_NEAR(*curve.energy_hartree(left_out.distance), left_out.energy,
              GetParam().bound / meV_per_hartree);
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveOneOut, ::testing::ValuesIn(interior_points()),
                         [](const auto& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "R%.2f",
                                         wolniewicz_1993_table()[info.param.index].distance);
                           std::string text = name;
                           text[text.find('.')] = '_';
                           return text;
                         });

// The literature's minimum, R = 1.4011 bohr, E = -1.1744759314 hartree.
TEST(ExactCurve, MinimumWhereTheLiteraturePutsIt) {
  const BornOppenheimerCurve& curve = h2_exact_curve();
  const auto energy = [&](double r) { return *curve.energy_hartree(r); };
  // Golden-section search, to far below the tolerance.
  const double shrink = (std::sqrt(5.0) - 1) / 2;
  double low = 1.3, high = 1.5;
  for (int i = 0; i < 100; ++i) {
    const double a = high - shrink * (high - low), b = low + shrink * (high - low);
    if (energy(a) < energy(b))
      high = b;
    else
      low = a;
  }
  const double r = (low + high) / 2;
  EXPECT_NEAR(r, 1.4011, 2e-4);
  EXPECT_NEAR(energy(r), -1.1744759314, 5e-8);
}

// Beyond the table: joined in value and slope (one-sided slopes 1e-5 bohr
// apart differ by the curvature, 2.5e-6 hartree/bohr^2, times that), and
// the tail through the table without its last point predicts that point
// (11 bohr, 4.5e-6 hartree below the limit; measured 8e-8 off, 0.002 meV);
// far out, the dispersion series alone.
TEST(ExactCurve, TheLongRangeTailBeyondTheTable) {
  const BornOppenheimerCurve& curve = h2_exact_curve();
  const auto energy = [&](double r) { return *curve.energy_hartree(r); };
  const double end = curve.table_end(), h = 1e-5;
  EXPECT_EQ(end, 11.0);
  EXPECT_NEAR(energy(std::nextafter(end, 12.0)), energy(end), 1e-15);
  EXPECT_NEAR((energy(end + h) - energy(end)) / h, (energy(end) - energy(end - h)) / h, 1e-9);

  const auto table = wolniewicz_1993_table();
  const BornOppenheimerCurve shorter(table.first(table.size() - 1));
  EXPECT_NEAR(*shorter.energy_hartree(11.0), table.back().energy, 1e-7);

  const double r = 30;
  const double series =
      -(long_range::c6 + long_range::c8 / (r * r) + long_range::c10 / std::pow(r, 4)) /
      std::pow(r, 6);
  EXPECT_NEAR(energy(r) - dissociation_limit_hartree, series, 1e-4 * std::fabs(series));
}

TEST(ExactCurve, NothingBelowTheTable) {
  const DistanceRange range = exact_range_angstrom();
  EXPECT_DOUBLE_EQ(range.shortest, 0.2 * bohr_angstrom);
  EXPECT_TRUE(exact_energy_eV(range.shortest).has_value());
  EXPECT_TRUE(exact_energy_eV(10.0).has_value());
  const double inf = std::numeric_limits<double>::infinity();
  for (double d : {std::nextafter(range.shortest, 0.0), 0.0, -1.0, -inf,
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(exact_energy_eV(d).has_value()) << d;
  EXPECT_FALSE(h2_exact_curve().energy_hartree(0.19).has_value());
}

} // namespace
