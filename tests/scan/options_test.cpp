// The command line: the defaults, the grid, and a table of bad options, each
// with the one line that names it and what it accepts, and status 2.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "scan/defaults.h"
#include "scan/line_wrap.h"
#include "scan/options.h"
#include "support/names.h"

namespace {

ParsedOptions parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "h2qmc-scan");
  std::vector<const char*> argv;
  for (const std::string& a : arguments)
    argv.push_back(a.c_str());
  return parse_options(int(argv.size()), argv.data());
}

TEST(Options, NoneGiveTheDefaultCurve) {
  const ParsedOptions parsed = parse({});
  ASSERT_TRUE(parsed.options);
  const ScanOptions& o = *parsed.options;
  ASSERT_EQ(o.distances.size(), 14u);
  EXPECT_DOUBLE_EQ(o.distances.front(), 0.4);
  EXPECT_DOUBLE_EQ(o.distances.back(), 3.0);
  EXPECT_NEAR(o.distances[1] - o.distances[0], 0.2, 1e-12);
  EXPECT_TRUE(o.methods.vmc && o.methods.dmc);
  EXPECT_EQ(o.time_step, walk_defaults::time_step_per_hartree);
  EXPECT_EQ(o.beta, 0.25);
  ASSERT_TRUE(o.target_error);
  EXPECT_TRUE(o.csv.empty() && o.plot.empty() && !o.quiet);
  EXPECT_GE(o.threads, 1);
  EXPECT_FALSE(o.extrapolate);
  EXPECT_EQ(o.correction_time, walk_defaults::correction_time_per_hartree);
  EXPECT_EQ(o.reweighting, walk_defaults::reweighting);
}

TEST(Options, ExtrapolationCorrectionAndWeights) {
  const ParsedOptions parsed =
      parse({"--extrapolate", "--correction-time", "2.5", "--reweighting", "zsgma"});
  ASSERT_TRUE(parsed.options) << parsed.message;
  EXPECT_TRUE(parsed.options->extrapolate);
  EXPECT_EQ(parsed.options->correction_time, 2.5);
  EXPECT_EQ(parsed.options->reweighting, Reweighting::zsgma);
  const ParsedOptions off = parse({"--correction-time", "0", "--reweighting", "unr"});
  ASSERT_TRUE(off.options) << off.message;
  EXPECT_EQ(off.options->correction_time, 0.0);
  EXPECT_EQ(off.options->reweighting, Reweighting::unr);
}

TEST(Options, DistancesGridAndValues) {
  const ParsedOptions list = parse({"1.4", "0.74", "1.4", "--method", "dmc", "--walkers", "20",
                                    "--seed", "7", "--threads", "3", "--quiet"});
  ASSERT_TRUE(list.options) << list.message;
  // Increasing, each once: a distance run twice would give the same row.
  EXPECT_EQ(list.options->distances, (std::vector<double>{0.74, 1.4}));
  EXPECT_TRUE(!list.options->methods.vmc && list.options->methods.dmc);
  EXPECT_EQ(list.options->walkers, 20);
  EXPECT_EQ(list.options->seed, 7u);
  EXPECT_EQ(list.options->threads, 3);
  EXPECT_TRUE(list.options->quiet);

  const ParsedOptions grid = parse({"--from", "1", "--to", "2", "--points", "3"});
  ASSERT_TRUE(grid.options) << grid.message;
  EXPECT_EQ(grid.options->distances, (std::vector<double>{1.0, 1.5, 2.0}));

  // Distances the CSV file's 7 digits tell apart are distances of their own,
  // the finest grid the program takes among them.
  const ParsedOptions near = parse({"0.7", "0.700001"});
  ASSERT_TRUE(near.options) << near.message;
  EXPECT_EQ(near.options->distances.size(), 2u);
  const ParsedOptions finest = parse({"--from", "9.99", "--to", "10", "--points", "10000"});
  EXPECT_TRUE(finest.options) << finest.message;
  // A plot's kind as its writer takes it, capitals too.
  EXPECT_TRUE(parse({"--plot", "CURVE.PDF"}).options);
}

// A span beyond what a double holds, or inf, is none: the time limit as
// if not given (so that the run resumes one without it), the others never.
TEST(Options, TimesBeyondAnyClockAreNever) {
  for (const char* never : {"inf", "1e400"}) {
    const ParsedOptions p = parse({"--max-seconds", never, "--checkpoint", "ck",
                                   "--checkpoint-every", never, "--rank-timeout", never});
    ASSERT_TRUE(p.options) << p.message;
    EXPECT_FALSE(p.options->max_seconds) << never;
    EXPECT_TRUE(std::isinf(p.options->checkpoint_every)) << never;
    EXPECT_TRUE(std::isinf(p.options->rank_timeout)) << never;
  }
  const ParsedOptions far = parse({"--max-seconds", "1e300"});
  ASSERT_TRUE(far.options) << far.message;
  EXPECT_EQ(far.options->max_seconds, 1e300); // saturated where the clock takes it
}

TEST(Options, TargetErrorNoneLeavesTheStepsAlone) {
  const ParsedOptions parsed = parse({"--target-error", "none", "--steps", "5000"});
  ASSERT_TRUE(parsed.options) << parsed.message;
  EXPECT_FALSE(parsed.options->target_error);
  EXPECT_EQ(parsed.options->steps, 5000);
}

TEST(Options, UnitsGiveTheProgramsHartreeAndBohr) {
  const ParsedOptions parsed = parse({"--units"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exit_status, 0);
  // Every digit a double holds, so that a script's time step per hartree
  // is the program's own.
  double hartree = 0, bohr = 0;
  ASSERT_EQ(
      std::sscanf(parsed.message.c_str(), "hartree %lf eV\nbohr %lf Angstrom\n", &hartree, &bohr),
      2)
      << parsed.message;
  EXPECT_EQ(hartree, hartree_eV);
  EXPECT_EQ(bohr, bohr_angstrom);
  EXPECT_NEAR(hartree, 27.189891417, 1e-9);
}

TEST(Options, HelpAndVersionGoToStandardOutput) {
  for (const char* flag : {"--help", "-h", "--version"}) {
    const ParsedOptions parsed = parse({flag});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exit_status, 0);
    EXPECT_FALSE(parsed.to_stderr);
    EXPECT_NE(parsed.message.find("h2qmc-scan"), std::string::npos) << flag;
  }
  // The help says every default.
  const std::string help = parse({"--help"}).message;
  std::string flowing; // the help's words, each line's end a space
  for (const std::string& word : words(help))
    flowing += word + " ";
  for (const char* part :
       {"default both", "default 0.25", "default 1)", "the processors this process may run on"})
    EXPECT_NE(flowing.find(part), std::string::npos) << part;
  // Both of DMC's times in 1/hartree, each default said once in it.
  for (const char* part :
       {"time step in 1/hartree, at every distance (default 0.04, or 0.022 R/bohr where that "
        "is shorter; 0.005 with",
        "in 1/hartree; 0 for none (default 10)"})
    EXPECT_NE(flowing.find(part), std::string::npos) << part;
  // For a terminal of 80 columns.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(columns(line), 80u) << line;
  // And how the program ends, the help's last line ended.
  for (const char* part : {"Exit status: 0", "; 3 when", "128 + N"})
    EXPECT_NE(flowing.find(part), std::string::npos) << part;
  EXPECT_EQ(help.back(), '\n');
}

struct BadOption {
  std::string name;
  std::vector<std::string> arguments;
  std::string message; //!< the line after "h2qmc-scan: "
};

const std::vector<BadOption> bad_options{
    {"negative_distance",
     {"-1"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not '-1'"},
    {"zero_distance", {"0"}, "DISTANCE takes a number of Angstrom above 0 and at most 10, not '0'"},
    {"distance_above_10",
     {"10.5"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not '10.5'"},
    {"distance_not_a_number",
     {"abc"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not 'abc'"},
    {"distance_infinite",
     {"inf"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not 'inf'"},
    {"distance_nan",
     {"nan"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not 'nan'"},
    {"distance_trailing",
     {"0.7x"},
     "DISTANCE takes a number of Angstrom above 0 and at most 10, not '0.7x'"},
    {"one_walker", {"--walkers", "1"}, "--walkers takes a whole number of at least 2, not '1'"},
    {"walkers_fraction",
     {"--walkers", "2.5"},
     "--walkers takes a whole number of at least 2, not '2.5'"},
    {"zero_time_step", {"--dtau", "0"}, "--dtau takes a number above 0 (1/hartree), not '0'"},
    {"negative_time_step",
     {"--dtau", "-1e-4"},
     "--dtau takes a number above 0 (1/hartree), not '-1e-4'"},
    {"zero_target_error",
     {"--target-error", "0"},
     "--target-error takes a number above 0 (eV) or none, not '0'"},
    {"zero_beta",
     {"--trial", "h2qmc", "--beta", "0"},
     "--beta takes a number above 0 (1/Angstrom), not '0'"},
    {"beta_without_h2qmc_trial",
     {"--beta", "0.3"},
     "--beta sets the h2qmc trial function's parameter: give --trial h2qmc with it"},
    {"unknown_trial", {"--trial", "jastrow"}, "--trial takes h2qmc or optimised, not 'jastrow'"},
    {"unknown_method", {"--method", "afqmc"}, "--method takes vmc, dmc or both, not 'afqmc'"},
    {"negative_correction_time",
     {"--correction-time", "-1"},
     "--correction-time takes a number of at least 0 (1/hartree), not '-1'"},
    {"correction_time_not_a_number",
     {"--correction-time", "ten"},
     "--correction-time takes a number of at least 0 (1/hartree), not 'ten'"},
    {"unknown_reweighting",
     {"--reweighting", "apu"},
     "--reweighting takes unr or zsgma, not 'apu'"},
    // Not three time steps: the flag takes no count.
    {"extrapolate_takes_no_count",
     {"--extrapolate=3"},
     "extrapolate was given a disallowed flag override (see --help)"},
    {"one_point",
     {"--from", "1", "--to", "2", "--points", "1"},
     "--points takes a whole number of at least 2, not '1'"},
    {"grid_backwards",
     {"--from", "2", "--to", "1", "--points", "3"},
     "--from takes a distance below --to's, not '2'"},
    {"grid_incomplete",
     {"--from", "1", "--points", "3"},
     "--from, --to and --points go together: give all three"},
    {"grid_and_list",
     {"0.7", "--from", "1", "--to", "2", "--points", "3"},
     "give distances or --from, --to and --points, not both"},
    {"zero_threads", {"--threads", "0"}, "--threads takes a whole number of at least 1, not '0'"},
    {"seed_too_large",
     {"--seed", "4294967296"},
     "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
    {"plot_extension",
     {"--plot", "curve.jpg"},
     "--plot takes a file name ending in .png, .svg or .pdf, not 'curve.jpg'"},
    {"plot_without_a_name",
     {"--plot", ".png"},
     "--plot takes a file name ending in .png, .svg or .pdf, not '.png'"},
    {"distances_alike_in_the_csv",
     {"0.5", "0.7", "0.70000001"},
     "DISTANCE 0.7 and 0.70000001 are one distance to the 7 digits of the CSV file: give "
     "distances that differ there"},
    {"grid_finer_than_the_csv",
     {"--from", "9.999", "--to", "10", "--points", "10000"},
     "--from, --to and --points give 9.999 and 9.99900010001, one distance to the 7 digits of "
     "the CSV file: give fewer points"},
    {"unknown_option",
     {"--walker", "20"},
     "The following argument was not expected: --walker (see --help)"},
    {"missing_value", {"--walkers"}, "--walkers: 1 required N missing (see --help)"},
    {"empty_csv", {"--csv", ""}, "--csv takes a file name, not ''"},
    {"empty_plot", {"--plot", ""}, "--plot takes a file name, not ''"},
    {"empty_count", {"--walkers", ""}, "--walkers takes a whole number of at least 2, not ''"},
    {"option_twice",
     {"--csv", "a.csv", "--csv", "b.csv"},
     "--csv is given 2 times: give it once (see --help)"},
    // Counts beyond what the program holds, refused before anything is made.
    {"points_beyond_bound",
     {"--from", "0.5", "--to", "3", "--points", "1000000000"},
     "--points takes a whole number of at most 10000, not '1000000000'"},
    {"walkers_beyond_int",
     {"--walkers", "99999999999"},
     "--walkers takes a whole number of at most 2147483647, not '99999999999'"},
    {"replicas_beyond_int",
     {"--replicas", "3000000000"},
     "--replicas takes a whole number of at most 2147483647, not '3000000000'"},
    {"steps_beyond_int64",
     {"--steps", "100000000000000000000"},
     "--steps takes a whole number of at most 9223372036854775807, not '100000000000000000000'"},
    {"threads_beyond_int",
     {"--threads", "4294967296"},
     "--threads takes a whole number of at most 2147483647, not '4294967296'"},
    {"time_limit_of_none",
     {"--max-seconds", "0"},
     "--max-seconds takes a number of seconds above 0, or inf for none, not '0'"},
    {"save_interval_not_a_number",
     {"--checkpoint", "ck", "--checkpoint-every", "nan"},
     "--checkpoint-every takes a number of seconds above 0, or inf for none, not 'nan'"},
    {"rank_timeout_shorter_than_the_ranks_report",
     {"--rank-timeout", "1e-9"},
     "--rank-timeout takes a number of seconds of at least 1 (the ranks hear from each other "
     "every 0.2 s), not '1e-9'"},
    {"too_many_distances", std::vector<std::string>(10001, "1"),
     "DISTANCE takes at most 10000 distances, not 10001"},
    // Apart in the CSV file's 7 digits, one float to the walks.
    {"distances_that_are_one_task",
     {"8.00000049", "1.4", "8.00000051"},
     "distances 8.00000049 and 8.00000051 Angstrom are one task (the walks key their random "
     "numbers by a distance's float): give one of them"},
    // What an option cannot go with.
    {"read_with_a_distance",
     {"--read", "h2.csv", "0.74"},
     "--read takes its rows from the file: no distances or run settings with it"},
    {"read_with_a_walk_setting",
     {"--read", "h2.csv", "--correction-time", "3"},
     "--read takes its rows from the file: no distances or run settings with it"},
    {"read_with_a_checkpoint",
     {"--read", "h2.csv", "--checkpoint", "saved"},
     "--read takes its rows from the file: no --checkpoint with it"},
    {"molecule_unknown",
     {"--molecule", "h2"},
     "--molecule takes H2, HD, D2, HT, DT or T2, not 'h2'"},
    {"time_step_of_vmc",
     {"--method", "vmc", "--dtau", "0.02"},
     "--dtau sets DMC's time step: not with --method vmc"},
    {"extrapolation_of_vmc",
     {"--extrapolate", "--method", "vmc"},
     "--extrapolate takes DMC to dtau = 0: not with --method vmc"},
    {"correction_time_of_vmc",
     {"--method", "vmc", "--correction-time", "3"},
     "--correction-time sets DMC's growth factors: not with --method vmc"},
    {"weights_of_vmc",
     {"--method", "vmc", "--reweighting", "zsgma"},
     "--reweighting sets DMC's weight factor: not with --method vmc"},
    {"nuclei_unknown", {"--nuclei", "free"}, "--nuclei takes fixed or moving, not 'free'"},
    {"moving_nuclei_with_a_distance",
     {"--nuclei", "moving", "0.74"},
     "--nuclei moving samples the nuclei's distance: no distances with it"},
    {"moving_nuclei_with_a_grid",
     {"--nuclei", "moving", "--from", "0.5", "--to", "1", "--points", "3"},
     "--nuclei moving samples the nuclei's distance: no distances with it"},
    {"moving_nuclei_with_a_trial",
     {"--nuclei", "moving", "--trial", "h2qmc"},
     "--nuclei moving takes its own trial function: no --trial with it"},
    {"moving_nuclei_with_a_plot",
     {"--nuclei", "moving", "--plot", "h2.png"},
     "--nuclei moving samples the nuclei's distance, so there is no curve: no --plot with it"},
    {"moving_nuclei_with_read",
     {"--read", "h2.csv", "--nuclei", "moving"},
     "--read takes its rows from the file: no distances or run settings with it"},
    {"analysis_of_vmc",
     {"--method", "vmc", "--analysis", "a.csv"},
     "--analysis takes the DMC curve: not with --method vmc"},
};

class Bad : public ::testing::TestWithParam<BadOption> {};

TEST_P(Bad, OneLineNamingTheOptionAndStatusTwo) {
  const ParsedOptions parsed = parse(GetParam().arguments);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exit_status, 2);
  EXPECT_TRUE(parsed.to_stderr);
  EXPECT_EQ(parsed.message, "h2qmc-scan: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Options, Bad, ::testing::ValuesIn(bad_options),
                         [](const auto& info) { return info.param.name; });

} // namespace
