// The settings line under the table and in the plot: what applies to the
// methods run, and the summary beneath it within 100 columns.
#include "scan/scan_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scan/defaults.h"
#include "scan/line_wrap.h"
#include "scan/table.h"

namespace {

TEST(SettingsLine, SaysWhatAppliesToTheMethodsRun) {
  ScanOptions o = default_options();
  const std::string both = settings_line(o, scan_settings(o));
  // At most: the shortest distances take a shorter step.
  EXPECT_EQ(both, "both, 250 walkers x 4 replicas, \u03c4 \u2264 0.04/Eh, optimised trial, 200000 "
                  "steps or \u03c3 \u2264 0.002 eV, seed 1");
  EXPECT_LE(columns(both), terminal_columns) << "the default fits on one line";
  // VMC alone has no DMC time step; the steps and the target are its own too.
  o.methods = {true, false};
  o.replicas = 1;
  o.max_seconds = 60;
  EXPECT_EQ(settings_line(o, scan_settings(o)),
            "vmc, 250 walkers x 1 replica, optimised trial, 200000 steps or \u03c3 \u2264 0.002 eV "
            "or 60 s, seed 1");
  o.methods = {false, true};
  o.target_error.reset();
  o.trial = TrialFamily::h2qmc;
  o.time_step = walk_defaults::time_step_per_hartree_for(o.trial);
  EXPECT_EQ(settings_line(o, scan_settings(o)),
            "dmc, 250 walkers x 1 replica, \u03c4 0.005/Eh, h2qmc trial, beta 0.25/\u00c5, "
            "200000 steps or 60 s, seed 1");
}

// The whole molecule of D2: one task at the nuclear factor's centre, the
// deuterons' masses, its own trial function and time step, equilibration
// over 300/hartree and production long enough for the nuclei, no target,
// and four time steps to extrapolate from.
TEST(MovingNuclei, MakeOneTaskOfTheMoleculeNamed) {
  const char* argv[] = {"h2qmc-scan", "--nuclei", "moving", "--molecule", "D2", "--extrapolate"};
  const ParsedOptions parsed = parse_options(6, argv);
  ASSERT_TRUE(parsed.options) << parsed.message;
  const ScanOptions& o = *parsed.options;
  EXPECT_TRUE(o.moving_nuclei);
  EXPECT_FALSE(o.target_error);
  EXPECT_EQ(o.time_step, 0.02);
  const ScanSettings s = scan_settings(o);
  ASSERT_EQ(s.distances.size(), 1u);
  EXPECT_EQ(s.task.trial.family, TrialFamily::moving_nuclei);
  EXPECT_EQ(s.distances[0], s.task.trial.parameters[0]);
  EXPECT_EQ(s.task.nuclear_masses[0], deuteron_mass);
  EXPECT_EQ(s.task.nuclear_masses[1], deuteron_mass);
  EXPECT_GE(s.task.diffusion.equilibration_steps * s.task.diffusion.time_step * hartree_eV, 300);
  ASSERT_EQ(s.extrapolation.size(), 4u);
  EXPECT_DOUBLE_EQ(s.extrapolation.back().time_step * hartree_eV, 0.0025);
  EXPECT_NE(settings_line(o, s).find("D2 with its nuclei moving"), std::string::npos);
  EXPECT_NE(settings_line(o, s).find("from dtau to dtau/8"), std::string::npos);
  // Production of 12,000/hartree at 0.02: 16 of D2's blocks of 3 tau_R.
  EXPECT_GE(s.task.diffusion.steps * s.task.diffusion.time_step * hartree_eV, 12000);
  // Heavier nuclei are slower (tau_R as the root of the reduced mass): more steps.
  std::int64_t lighter = 0;
  for (const char* molecule : {"H2", "HD", "D2", "T2"}) {
    const char* args[] = {"h2qmc-scan", "--nuclei", "moving", "--molecule", molecule};
    const ParsedOptions steps = parse_options(5, args);
    ASSERT_TRUE(steps.options) << steps.message;
    EXPECT_GT(steps.options->steps, lighter) << molecule;
    lighter = steps.options->steps;
  }
  EXPECT_GE(lighter, 1100000) << "T2's 16 blocks of 65,536 steps";
  // --steps given, before or after --nuclei, is the user's.
  for (const std::vector<const char*>& given :
       {std::vector<const char*>{"h2qmc-scan", "--steps", "1000", "--nuclei", "moving"},
        std::vector<const char*>{"h2qmc-scan", "--nuclei", "moving", "--steps", "1000"}}) {
    const ParsedOptions steps = parse_options(int(given.size()), given.data());
    ASSERT_TRUE(steps.options) << steps.message;
    EXPECT_EQ(steps.options->steps, 1000);
  }
}

TEST(SettingsLine, SummaryBreaksAtItsCommasWithinOneHundredColumns) {
  ScanOptions o = default_options();
  o.walkers = 2000000000;
  o.replicas = 2000000000;
  o.max_seconds = 1e300;
  const std::string text =
      summary_text(settings_line(o, scan_settings(o)), 6'720'000'000, 162.4, 1);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(columns(line), terminal_columns) << line;
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[1].rfind("  ", 0), 0u) << "the continuation is indented";
  EXPECT_EQ(lines.back(), "6.72e+09 walker-steps in 162.4 s on 1 thread");
}

} // namespace
