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
  EXPECT_EQ(both, "both, 250 walkers x 4 replicas, \u03c4 0.04/Eh, optimised trial, 200000 "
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
