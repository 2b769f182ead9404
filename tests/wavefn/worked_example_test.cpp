// The worked example walker (0.1, 0.2, 0.3, -0.2, 0.1, -0.4) at aorb = 0.45,
// sprot = 0.74: every value printed for it, to every digit printed.
#include <string>
#include <utility>
#include <vector>

#include "support/digits.h"
#include "support/worked_example.h"
#include "wavefn/correlation.h"
#include "wavefn/drift.h"
#include "wavefn/elocal.h"
#include "wavefn/geometry.h"
#include "wavefn/orbital.h"
#include "wavefn/phi.h"

using testing_support::matches_digits;
using testing_support::worked_walker;
using Expected = std::vector<std::pair<float, std::string>>;

namespace {

void expect_all(const Expected& table) {
  for (const auto& [value, text] : table)
    EXPECT_TRUE(matches_digits(value, text)) << "expected " << text;
}

class WorkedWalker : public testing_support::WorkedExample {};

TEST_F(WorkedWalker, StartUpGivesAlpha) {
  EXPECT_TRUE(matches_digits(const_.alpha, "1.059879"));
}

TEST_F(WorkedWalker, PairDistancesAndPhi) {
  const Radii d = radii(worked_walker);
  expect_all({{d.r1l, "0.706329"},
              {d.r2l, "0.225610"},
              {d.r1r, "0.234307"},
              {d.r2r, "0.801810"},
              {d.r12, "0.768115"},
              {phi(worked_walker), "1.140532"}});
  // radii hands the coordinates back grouped by coordinate.
  EXPECT_EQ((std::vector<float>{d.x1, d.x2, d.y1, d.y2, d.z1, d.z2}),
            (std::vector<float>{0.1f, -0.2f, 0.2f, 0.1f, 0.3f, -0.4f}));
}

TEST_F(WorkedWalker, RadialFunctionsAtHalfAngstrom) {
  const float r = 0.5f;
  expect_all({{chi(r), "0.329193"},
              {fdchi(r), "-0.731540"},
              {sdchi(r), "1.625644"},
              {lapchi(r), "-1.300516"},
              {fee(r), "1.520950"},
              {fdfee(r), "1.133844"},
              {sdfee(r), "0.34133"},
              {lapfee(r), "4.87671"}});
}

TEST_F(WorkedWalker, LocalEnergyAndItsTerms) {
  const ElocalTerms t = elocal_terms(worked_walker);
  expect_all({{t.dot0, "0.26"},
              {t.zsh, "0.259"},
              {t.cos1l, "0.956609"},
              {t.cos2l, "-0.409707"},
              {t.cos1r, "0.005556"},
              {t.cos2r, "-0.956352"},
              {t.psi1, "0.802239"},
              {t.psi2, "0.774043"},
              {t.f12, "1.836701"},
              {t.tfee, "3.78260"},
              {t.tchi1, "-10.74160"},
              {t.tchi2, "-11.68267"},
              {t.tcross, "-2.30446"},
              {t.ekin, "79.9713"},
              {t.epot, "-144.9744"},
              {float(double(const_.e2) / pparam.sprot), "19.47162"},
              {t.elocal, "-45.5315"}});
  EXPECT_EQ(elocal(worked_walker), t.elocal);
}

TEST_F(WorkedWalker, DriftOverVdfac) {
  Walker v;
  drift(worked_walker, v);
  const std::vector<std::string> expected{"-0.52466", "-1.48154", "0.54992",
                                          "1.40276",  "-0.91749", "0.09021"};
  for (int j = 0; j < 6; ++j)
    EXPECT_TRUE(matches_digits(float(double(v[j]) / pcalc.vdfac), expected[j]))
        << "component " << j + 1;
}

} // namespace
