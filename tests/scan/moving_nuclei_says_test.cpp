// The moving-nuclei table: D_0 from the energies against the atoms'
// -mu/2 hartree each, beside the Born-Oppenheimer and the literature's.
#include <gtest/gtest.h>

#include "curve/curve_report.h"
#include "model/particles.h"
#include "scan/line_wrap.h"
#include "scan/moving_nuclei_says.h"

#include <sstream>

namespace {

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

MovingNucleiSummary h2_run() {
  MovingNucleiSummary s{*isotopologue("H2"), {}, {}, exact_constants(h2()).d_0};
  s.steps = {{0.02, -1.1640790, 0.0000050, 0.0000060, true, "", 1.4460, 0.1657, 52, 6},
             {0.01, -1.1640550, 0.0000050, 0.0000040, true, "", 1.4489, 0.1646, 50, 6}};
  const std::vector<double> tau = {0.02, 0.01}, e = {-1.1640790, -1.1640550}, sigma = {5e-6, 5e-6};
  s.to_zero = extrapolation_to_zero(tau, e, sigma);
  return s;
}

// E = -1.164031 at tau = 0: D_0 = (-0.5 mu_p * 2 - E) in cm^-1.
TEST(MovingNucleiSays, GivesD0AgainstTheAtomsAndTheLiterature) {
  const MovingNucleiSummary s = h2_run();
  const double e0 = s.to_zero->intercept();
  const double mu = proton_mass / (proton_mass + 1);
  const double d_0 = (-mu - e0) * 219474.6313632;
  EXPECT_NEAR(dissociation_energy(s.molecule, e0), d_0, 1e-6);
  const std::string text = moving_nuclei_says_text(s);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%9.2f ± %.2f", d_0,
                s.to_zero->intercept_error * 219474.6313632);
  EXPECT_TRUE(has(text, expected)) << text;
  EXPECT_TRUE(has(text, "extrapolated to τ = 0 by the line")) << text;
  // The exact curve's D_0 for two protons: Wolniewicz's table lies 4e-8 hartree above
  // Pachucki's at the minimum, 0.01 cm^-1 below Piszczatowski's 36112.5927.
  EXPECT_TRUE(has(text, "36112.58")) << text;
  EXPECT_TRUE(has(text, "36118.80")) << text;
  EXPECT_TRUE(has(text, "36118.07")) << text;
  EXPECT_TRUE(has(text, "relativity and QED, -0.73 cm⁻¹")) << text;
}

// D2 has no value of the Schroedinger equation with moving nuclei in the
// table, only the measured one, and its own Born-Oppenheimer D_0.
TEST(MovingNucleiSays, NamesTheMoleculeAndOnlyTheValuesItHas) {
  MovingNucleiSummary s = h2_run();
  s.molecule = *isotopologue("D2");
  s.born_oppenheimer_d0 = exact_constants(s.molecule).d_0;
  s.to_zero.reset();
  s.steps.resize(1);
  const std::string text = moving_nuclei_says_text(s);
  EXPECT_TRUE(has(text, "D2 with its nuclei moving")) << text;
  EXPECT_TRUE(has(text, "at τ = 0.02/Eh")) << text;
  EXPECT_TRUE(has(text, "36746.1")) << text;
  EXPECT_TRUE(has(text, "36748.36")) << text;
  EXPECT_FALSE(has(text, "Piszczatowski")) << text;
}

// A time step marked ! marks the line to 0 and D_0 from it; unmarked
// runs carry no mark, and every line keeps within 100 columns.
TEST(MovingNucleiSays, ATimeStepMarkedMarksTheExtrapolation) {
  MovingNucleiSummary s = h2_run();
  const std::string trusted = moving_nuclei_says_text(s);
  EXPECT_FALSE(has(trusted, "!")) << trusted;
  s.steps[1].reliable = false;
  s.steps[1].note = "too few blocks (6 < 16) at the block size the criterion chooses";
  const std::string marked = moving_nuclei_says_text(s);
  EXPECT_TRUE(has(marked, " ± 0.0000050 !   ")) << marked;
  EXPECT_TRUE(has(marked, "  ! at τ = 0.01/Eh: too few blocks")) << marked;
  EXPECT_TRUE(has(marked, "  ! at τ = 0: from time steps marked !")) << marked;
  EXPECT_TRUE(has(marked, " cm⁻¹ !\n")) << marked;
  std::istringstream lines(marked);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(columns(line), 100u) << line;
}

} // namespace
