// The two weight factors of a DMC move on outcomes set by hand: UNR's cut
// by |vbar|/|v| and ZSGMA's cut of E_T - E_L at E_cut, each against the
// exponent its paper writes, and the two alike where neither cuts.
#include <gtest/gtest.h>

#include <cmath>

#include "model/molecule.h"
#include "reference/units.h"
#include "walk/weight_factor.h"

namespace {

constexpr double reference = -31.9;       // E_T [eV]
constexpr double tau = 0.01 / hartree_eV; // [1/eV]
constexpr double tau_eff = 0.99 * tau;    // [1/eV]

WeightFactor factor(Reweighting r) {
  WalkSettings s;
  s.time_step = tau;
  s.reweighting = r;
  return WeightFactor(s, Molecule{0.74});
}

// One move's acceptance, and its local energies and drift ratios at R and R'.
struct Move {
  double acceptance, old_energy, old_ratio, new_energy, new_ratio;
};

Move outcome(double old_energy, double new_energy, double acceptance, double old_ratio = 1,
             double new_ratio = 1) {
  return {acceptance, old_energy, old_ratio, new_energy, new_ratio};
}

double weight(Reweighting r, const Move& m) {
  return factor(r)(m.acceptance, m.old_energy, m.old_ratio, m.new_energy, m.new_ratio, reference,
                   tau_eff);
}

// alpha sqrt(N/tau) hartree: 0.2 sqrt(2/0.01) = 2.828 hartree.
TEST(ZsgmaWeight, CutoffIsAlphaTimesTheRootOfElectronsOverTimeStep) {
  EXPECT_NEAR(zsgma_cutoff(tau, hartree_eV), 0.2 * std::sqrt(200.0) * hartree_eV, 1e-9);
  EXPECT_NEAR(zsgma_cutoff(0.005 / hartree_eV, hartree_eV), 4 * hartree_eV, 1e-9);
}

struct Case {
  const char* name;
  Move move;
  double unr_exponent;   //!< tau_eff (E_T - (Sbar + <Sbar'>)/2), UNR's cut [1]
  double zsgma_exponent; //!< the same with E_T - E_L clamped at E_cut [1]
};

// With p the acceptance, (E_T - S(R)) and (E_T - S(R')) the cut distances
// of the old and new local energies from E_T, each exponent is
//   tau_eff ((E_T - S(R)) + p (E_T - S(R')) + (1 - p) (E_T - S(R))) / 2.
const double cut = 0.2 * std::sqrt(2 / (tau * hartree_eV)) * hartree_eV; // [eV]
const std::vector<Case> cases{
    {"near_E_T_accepted", outcome(-31.0, -33.0, 1.0), tau_eff*(-0.9 + 1.1) / 2,
     tau_eff*(-0.9 + 1.1) / 2},
    {"half_accepted", outcome(-31.0, -33.0, 0.5), tau_eff*(-0.9 + 0.5 * 1.1 - 0.5 * 0.9) / 2,
     tau_eff*(-0.9 + 0.5 * 1.1 - 0.5 * 0.9) / 2},
    // A capped drift at R' shrinks UNR's distance there; ZSGMA's is E_L's own.
    {"capped_drift", outcome(-31.0, -35.0, 1.0, 1.0, 0.25), tau_eff*(-0.9 + 0.25 * 3.1) / 2,
     tau_eff*(-0.9 + 3.1) / 2},
    // Far below E_T, beyond E_cut (77 eV): ZSGMA stops at E_cut.
    {"beyond_the_cutoff", outcome(-31.0, -231.0, 1.0), tau_eff*(-0.9 + 199.1) / 2,
     tau_eff*(-0.9 + cut) / 2},
    {"beyond_the_cutoff_above", outcome(169.0, -31.9, 1.0), tau_eff*(-200.9 + 0.0) / 2,
     tau_eff*(-cut + 0.0) / 2},
};

class Weights : public ::testing::TestWithParam<Case> {};

TEST_P(Weights, AreTheExponentOfTheirPaper) {
  const Case& c = GetParam();
  EXPECT_NEAR(weight(Reweighting::unr, c.move), std::exp(c.unr_exponent), 1e-12);
  EXPECT_NEAR(weight(Reweighting::zsgma, c.move), std::exp(c.zsgma_exponent), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(WeightFactor, Weights, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
