#include "scan/options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "display/page_file.h"
#include "io/number_text.h"
#include "reference/literature_units.h"
#include "scan/defaults.h"
#include "scan/exit_status.h"
#include "scan/grid.h"
#include "scan/line_wrap.h"
#include "scan/program.h"
#include "scan/reweighting_names.h"

namespace {

// A value of an option that is not what it accepts; the message says both.
struct BadValue {
  std::string message;
};

[[noreturn]] void bad(const std::string& option, const std::string& accepts,
                      const std::string& given) {
  throw BadValue{option + " takes " + accepts + ", not '" + given + "'"};
}

double positive(const std::string& option, const std::string& text, const std::string& unit) {
  const std::optional<double> value = real_number(text);
  if (!value || !(*value > 0))
    bad(option, "a number above 0" + unit, text);
  return *value;
}

// A span of time: a number above 0, where "inf" and a number beyond what
// a double holds (1e400) mean never, as any span beyond the clock does.
double seconds(const std::string& option, const std::string& text) {
  const std::optional<double> value = whole_real_number(text);
  if (!value || std::isnan(*value) || !(*value > 0))
    bad(option, "a number of seconds above 0, or inf for none", text);
  return *value;
}

double distance(const std::string& option, const std::string& text) {
  const std::optional<double> value = real_number(text);
  if (!value || !(*value > 0) || *value > most_distance)
    bad(option, "a number of Angstrom above 0 and at most 10", text);
  return *value;
}

// A count from least to most; above most, or beyond the type's range, the
// message gives the bound.
template <class Integer>
Integer count(const std::string& option, const std::string& text, Integer least,
              Integer most = std::numeric_limits<Integer>::max()) {
  const WholeNumber<Integer> number = whole_number<Integer>(text);
  const bool too_large =
      (number.out_of_range && text.front() != '-') || (number.value && *number.value > most);
  if (too_large)
    bad(option, "a whole number of at most " + std::to_string(most), text);
  if (!number.value || *number.value < least)
    bad(option, "a whole number of at least " + std::to_string(least), text);
  return *number.value;
}

Methods methods_of(const std::string& text) {
  if (text == "vmc")
    return {true, false};
  if (text == "dmc")
    return {false, true};
  if (text == "both")
    return {true, true};
  bad("--method", "vmc, dmc or both", text);
}

double at_least_zero(const std::string& option, const std::string& text, const std::string& unit) {
  const std::optional<double> value = real_number(text);
  if (!value || !(*value >= 0))
    bad(option, "a number of at least 0" + unit, text);
  return *value;
}

// "unr or zsgma"; with their sources, "unr (...) or zsgma (...)".
std::string reweighting_choices(bool sources) {
  std::string text;
  for (std::size_t k = 0; k < reweighting_names.size(); ++k) {
    const ReweightingName& r = reweighting_names[k];
    text += k == 0 ? "" : k + 1 < reweighting_names.size() ? ", " : " or ";
    text += sources ? fmt::format("{} ({})", r.name, r.source) : std::string(r.name);
  }
  return text;
}

Reweighting reweighting_of(const std::string& text) {
  if (const std::optional<Reweighting> r = reweighting_named(text))
    return *r;
  bad("--reweighting", reweighting_choices(false), text);
}

// As the page's writer takes it: ".png" alone is a name without an
// extension, and PLOT.PDF is a PDF.
std::string plot_file(const std::string& text) {
  if (!page_kind_known(text))
    bad("--plot", "a file name ending in .png, .svg or .pdf", text);
  return text;
}

// What the command line gave: the text of each value option given, by
// name, the distances listed, and every option given (a flag by its
// presence alone).
struct Given {
  std::vector<std::string> distances;
  std::map<std::string, std::string> texts;
  std::set<std::string> present;

  bool has(const std::string& option) const { return present.count(option) > 0; }
  const std::string& text(const std::string& option) const { return texts.at(option); }
};

std::string file_name(const std::string& option, const std::string& text) {
  if (text.empty())
    bad(option, "a file name", text);
  return text;
}

std::vector<double> distances_of(const Given& given) {
  const bool grid = given.has("--from") || given.has("--to") || given.has("--points");
  if (grid && !given.distances.empty())
    throw BadValue{"give distances or --from, --to and --points, not both"};
  if (grid) {
    if (!given.has("--from") || !given.has("--to") || !given.has("--points"))
      throw BadValue{"--from, --to and --points go together: give all three"};
    const double from = distance("--from", given.text("--from"));
    const double to = distance("--to", given.text("--to"));
    if (!(from < to))
      throw BadValue{"--from takes a distance below --to's, not '" + given.text("--from") + "'"};
    return even_grid(from, to, count("--points", given.text("--points"), 2, most_distances));
  }
  if (given.distances.empty())
    return default_options().distances;
  if (given.distances.size() > std::size_t(most_distances))
    throw BadValue{"DISTANCE takes at most " + std::to_string(most_distances) + " distances, not " +
                   std::to_string(given.distances.size())};
  std::vector<double> listed;
  for (const std::string& d : given.distances)
    listed.push_back(distance("DISTANCE", d));
  return listed;
}

std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// What an option that only a run uses says when given with --read.
constexpr const char* run_setting =
    "--read takes its rows from the file: no distances or run settings with it";

// One option of the command line: its name, its value's name in --help
// (none for a flag), its help, which gives its default, how its text sets the
// options, and what it cannot go with. The distances and the grid are read
// together (distances_of), and --units, --help and --version end the
// parse, so those set nothing here.
using Text = const std::string&;
using Conflict = std::optional<std::string>;

struct OptionRule {
  const char* name = nullptr;
  const char* value = nullptr; //!< nullptr: a flag, set by being given
  std::string help;
  // From its text (empty for a flag), with the rest of what was given for
  // what this one's default depends on.
  std::function<void(ScanOptions&, Text text, const Given&)> set = nullptr;
  const char* with_read = nullptr; //!< why not with --read; nullptr: it may be
  // Why not with the options as all of them set them; nothing if it may be.
  std::function<Conflict(const ScanOptions&)> conflict = nullptr;
};

// What a DMC-only option says with --method vmc.
std::function<Conflict(const ScanOptions&)> of_dmc(const std::string& said) {
  return [said](const ScanOptions& o) -> Conflict {
    if (!o.methods.dmc)
      return said + ": not with --method vmc";
    return std::nullopt;
  };
}

std::vector<OptionRule> option_rules(const ScanOptions& d) {
  return {
      {.name = "DISTANCE",
       .value = "A",
       .help = "proton distances in Angstrom (0 < d <= 10), each its own to 7 digits; none: "
               "the default grid",
       .with_read = run_setting},
      {.name = "--from",
       .value = "A",
       .help = "an even grid instead of a list: first distance",
       .with_read = run_setting},
      {.name = "--to", .value = "B", .help = "last distance of the grid", .with_read = run_setting},
      {.name = "--points",
       .value = "N",
       .help = "distances in the grid (at least 2)",
       .with_read = run_setting},
      {.name = "--method",
       .value = "METHOD",
       .help = "vmc, dmc or both (default both)",
       .set = [](ScanOptions& o, Text text, const Given&) { o.methods = methods_of(text); },
       .with_read = run_setting},
      {.name = "--walkers",
       .value = "N",
       .help = "walkers of each replica, a population the comb keeps (default " +
               std::to_string(d.walkers) + ")",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.walkers = count("--walkers", text, 2); },
       .with_read = run_setting},
      {.name = "--replicas",
       .value = "N",
       .help = "independent replicas per distance (default " + std::to_string(d.replicas) + ")",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.replicas = count("--replicas", text, 1); },
       .with_read = run_setting},
      {.name = "--dtau",
       .value = "T",
       .help = "DMC time step in 1/hartree, at every distance (default " + number(d.time_step) +
               ", or " + number(d.time_step_per_bohr) + " R/bohr where that is shorter; " +
               number(walk_defaults::h2qmc_time_step_per_hartree) + " with --trial h2qmc)",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             o.time_step = positive("--dtau", text, " (1/hartree)");
             o.time_step_per_bohr = 0;
           },
       .with_read = run_setting,
       .conflict = of_dmc("--dtau sets DMC's time step")},
      {.name = "--extrapolate",
       .help = "DMC also at dtau/2 and dtau/4, and each distance's weighted line to dtau = 0 "
               "(CSV method dmc0): each time step runs until its error reaches the target, or "
               "with no target over the same imaginary time (--steps at dtau, twice as many at "
               "dtau/2, four times at dtau/4)",
       .set = [](ScanOptions& o, Text, const Given&) { o.extrapolate = true; },
       .with_read = run_setting,
       .conflict = of_dmc("--extrapolate takes DMC to dtau = 0")},
      {.name = "--correction-time",
       .value = "T",
       .help = "span of the growth factors' product that undoes the population control's bias, in "
               "1/hartree; 0 for none (default " +
               number(d.correction_time) + ")",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             o.correction_time = at_least_zero("--correction-time", text, " (1/hartree)");
           },
       .with_read = run_setting,
       .conflict = of_dmc("--correction-time sets DMC's growth factors")},
      {.name = "--reweighting",
       .value = "NAME",
       .help = "DMC's weight factor: " + reweighting_choices(true) + " (default " +
               reweighting_name(d.reweighting) + ")",
       .set = [](ScanOptions& o, Text text, const Given&) { o.reweighting = reweighting_of(text); },
       .with_read = run_setting,
       .conflict = of_dmc("--reweighting sets DMC's weight factor")},
      {.name = "--trial",
       .value = "NAME",
       .help = "the trial function: optimised, a covalent-ionic function whose parameters a VMC "
               "optimisation finds at each distance, or h2qmc, the one h2qmc itself uses (default "
               "optimised)",
       .set =
           [](ScanOptions& o, Text text, const Given& given) {
             const std::optional<TrialFamily> trial = trial_family(text);
             if (!trial)
               bad("--trial", "h2qmc or optimised", text);
             o.trial = *trial;
             if (!given.has("--dtau"))
               o.time_step = walk_defaults::time_step_per_hartree_for(o.trial);
           },
       .with_read = run_setting},
      {.name = "--beta",
       .value = "B",
       .help = "the h2qmc trial function's correlation factor parameter in 1/Angstrom (default " +
               number(d.beta) + ")",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.beta = positive("--beta", text, " (1/Angstrom)"); },
       .with_read = run_setting,
       .conflict = [](const ScanOptions& o) -> Conflict {
         if (o.trial != TrialFamily::h2qmc)
           return "--beta sets the h2qmc trial function's parameter: give --trial h2qmc with it";
         return std::nullopt;
       }},
      {.name = "--seed",
       .value = "S",
       .help = "random seed (default " + std::to_string(d.seed) + ")",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             const std::optional<std::uint32_t> seed = whole_number<std::uint32_t>(text).value;
             if (!seed)
               bad("--seed", "a whole number from 0 to 4294967295", text);
             o.seed = *seed;
           },
       .with_read = run_setting},
      {.name = "--target-error",
       .value = "E",
       .help = "run each distance's VMC and DMC until each one's error is at most this, in eV, "
               "or none: --steps alone (default " +
               number(*d.target_error) + ")",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             o.target_error =
                 text == "none" ? std::nullopt
                                : std::optional(positive("--target-error", text, " (eV) or none"));
           },
       .with_read = run_setting},
      {.name = "--max-seconds",
       .value = "S",
       .help = "time limit per distance (default none)",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             // No limit at all, as the run without one, so that it resumes it.
             const double limit = seconds("--max-seconds", text);
             o.max_seconds = std::isinf(limit) ? std::nullopt : std::optional(limit);
           },
       .with_read = run_setting},
      {.name = "--steps",
       .value = "N",
       .help = "production steps of each replica's VMC and DMC, the most with a target error "
               "(default " +
               std::to_string(d.steps) + ")",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.steps = count<std::int64_t>("--steps", text, 1); },
       .with_read = run_setting},
      {.name = "--threads",
       .value = "N",
       .help = "threads (default: the processors this process may run on; in an MPI job, shared "
               "with the ranks on the same machine that may run on them too)",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.threads = count("--threads", text, 1); }},
      {.name = "--csv",
       .value = "FILE",
       .help = "write the results to this CSV file",
       .set = [](ScanOptions& o, Text text, const Given&) { o.csv = file_name("--csv", text); }},
      {.name = "--plot",
       .value = "FILE",
       .help = "draw the curve into this .png, .svg or .pdf file",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.plot = plot_file(file_name("--plot", text)); }},
      {.name = "--read",
       .value = "FILE",
       .help = "take the rows of an earlier --csv file instead of computing them",
       .set = [](ScanOptions& o, Text text, const Given&) { o.read = file_name("--read", text); }},
      {.name = "--analysis",
       .value = "FILE",
       .help = "write what the DMC curve says (R_e, D_e, levels, D_0 with errors) to this CSV file",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.analysis = file_name("--analysis", text); },
       .conflict = [](const ScanOptions& o) -> Conflict {
         if (!o.methods.dmc)
           return "--analysis takes the DMC curve: not with --method vmc";
         return std::nullopt;
       }},
      {.name = "--molecule",
       .value = "NAME",
       .help = "the isotopologue whose vibrational levels, ZPE and D_0 the curve's analysis "
               "gives, by its nuclei's reduced mass, and that walks with --nuclei moving: " +
               isotopologue_names() + " (default " + std::string(d.molecule.name) + ")",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             const std::optional<Isotopologue> molecule = isotopologue(text);
             if (!molecule)
               bad("--molecule", isotopologue_names(), text);
             o.molecule = *molecule;
           }},
      {.name = "--nuclei",
       .value = "HOW",
       .help =
           "fixed, the Born-Oppenheimer curve at the distances, or moving: the nuclei of "
           "--molecule walk with the electrons, all four particles with their masses, for "
           "the molecule's energy and D_0 (default fixed; with moving, dtau 0.02, " +
           std::to_string(walk_defaults::moving_nuclei_steps(isotopologue("H2")->reduced_mass())) +
           " steps for H2 and more as the nuclei are heavier (" +
           std::to_string(walk_defaults::moving_nuclei_steps(isotopologue("T2")->reduced_mass())) +
           " for T2), no target error, and --extrapolate at four time steps)",
       .set =
           [](ScanOptions& o, Text text, const Given& given) {
             if (text != "fixed" && text != "moving")
               bad("--nuclei", "fixed or moving", text);
             o.moving_nuclei = text == "moving";
             if (o.moving_nuclei && !given.has("--dtau"))
               o.time_step = walk_defaults::time_step_per_hartree_for(TrialFamily::moving_nuclei);

             // The error a target would be checked against blocks short of
             // the nuclei's correlation: the walks run their steps.
             if (o.moving_nuclei && !given.has("--target-error"))
               o.target_error.reset();
           },
       .with_read = run_setting},
      {.name = "--quiet",
       .help = "no progress on standard error",
       .set = [](ScanOptions& o, Text, const Given&) { o.quiet = true; }},
      {.name = "--verbose",
       .help = "the trial parameters of each distance under the table",
       .set = [](ScanOptions& o, Text, const Given&) { o.verbose = true; }},
      {.name = "--checkpoint",
       .value = "DIR",
       .help = "keep every task's state in this folder; the same command again resumes",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.checkpoint = file_name("--checkpoint", text); },
       .with_read = "--read takes its rows from the file: no --checkpoint with it"},
      {.name = "--checkpoint-every",
       .value = "S",
       .help =
           "seconds between saves of a running task (default " + number(d.checkpoint_every) + ")",
       .set = [](ScanOptions& o, Text text,
                 const Given&) { o.checkpoint_every = seconds("--checkpoint-every", text); },
       .conflict = [](const ScanOptions& o) -> Conflict {
         if (o.checkpoint.empty())
           return "--checkpoint-every goes with --checkpoint: give both";
         return std::nullopt;
       }},
      {.name = "--rank-timeout",
       .value = "S",
       .help = "in an MPI job, end it when a rank has not been heard from for this many seconds "
               "(default " +
               number(d.rank_timeout) + ")",
       .set =
           [](ScanOptions& o, Text text, const Given&) {
             o.rank_timeout = seconds("--rank-timeout", text);
             if (o.rank_timeout < least_rank_timeout)
               bad("--rank-timeout",
                   fmt::format("a number of seconds of at least {} (the ranks hear from "
                               "each other every 0.2 s)",
                               least_rank_timeout),
                   text);
           }},
      {.name = "--units", .help = "print the program's hartree and bohr and exit"},
  };
}

// Two distances whose floats are one, the bits the walks key their streams
// by (of the program's length, which the walks run at), are one task twice
// over: they would give one row twice.
void refuse_one_task(const std::vector<double>& increasing) {
  for (std::size_t k = 1; k < increasing.size(); ++k)
    if (float(program_length(increasing[k - 1])) == float(program_length(increasing[k])))
      throw BadValue{fmt::format("distances {} and {} Angstrom are one task (the walks key their "
                                 "random numbers by a distance's float): give one of them",
                                 increasing[k - 1], increasing[k])};
}

// What the Born-Oppenheimer curve takes and a molecule whose nuclei move
// cannot: the nuclei's distance is sampled, not set, and its trial function
// is the moving-nuclei one.
void refuse_with_moving_nuclei(const Given& given) {
  const char* why = "--nuclei moving samples the nuclei's distance";
  if (!given.distances.empty() || given.has("--from") || given.has("--to") || given.has("--points"))
    throw BadValue{std::string(why) + ": no distances with it"};
  for (const char* option : {"--trial", "--beta"})
    if (given.has(option))
      throw BadValue{std::string("--nuclei moving takes its own trial function: no ") + option +
                     " with it"};
  for (const char* option : {"--plot", "--analysis", "--csv"})
    if (given.has(option))
      throw BadValue{std::string(why) + ", so there is no curve: no " + option + " with it"};
}

// The options of what was given: each rule's value in the table's order,
// then what cannot go with --read, then what cannot go with the rest.
ScanOptions options_of(const Given& given) {
  ScanOptions o = default_options();
  o.distances = distances_of(given);
  const std::vector<OptionRule> rules = option_rules(default_options());
  for (const OptionRule& rule : rules)
    if (rule.set && given.has(rule.name))
      rule.set(o, rule.value ? given.text(rule.name) : std::string(), given);
  if (!o.read.empty())
    for (const OptionRule& rule : rules)
      if (rule.with_read && given.has(rule.name))
        throw BadValue{rule.with_read};
  for (const OptionRule& rule : rules)
    if (rule.conflict && given.has(rule.name))
      if (const std::optional<std::string> why = rule.conflict(o))
        throw BadValue{*why};
  // Increasing, each once: a distance keys its own random streams, so a
  // second run of it would only repeat the first.
  std::sort(o.distances.begin(), o.distances.end());
  o.distances.erase(std::unique(o.distances.begin(), o.distances.end()), o.distances.end());
  // Two that the CSV file's 7 digits (curve/curve_csv.cpp) give alike would
  // be two tasks there, read back as one distance.
  for (std::size_t k = 1; k < o.distances.size(); ++k) {
    const double a = o.distances[k - 1], b = o.distances[k];
    if (fmt::format("{:.7g}", a) != fmt::format("{:.7g}", b))
      continue;
    if (given.has("--points"))
      throw BadValue{fmt::format("--from, --to and --points give {} and {}, one distance to the "
                                 "7 digits of the CSV file: give fewer points",
                                 a, b)};
    throw BadValue{fmt::format("DISTANCE {} and {} are one distance to the 7 digits of the CSV "
                               "file: give distances that differ there",
                               a, b)};
  }
  refuse_one_task(o.distances);
  if (o.moving_nuclei) {
    refuse_with_moving_nuclei(given);
    // Once --molecule is known: heavier nuclei are slower.
    if (!given.has("--steps"))
      o.steps = walk_defaults::moving_nuclei_steps(o.molecule.reduced_mass());
  }
  return o;
}

// Every rule's option on the parser, its text kept in given.
void add_options(CLI::App& app, Given& given) {
  for (const OptionRule& rule : option_rules(default_options())) {
    const std::string name = rule.name;
    CLI::Option* option =
        name == "DISTANCE" ? app.add_option(name, given.distances, rule.help)
        : rule.value       ? app.add_option(name, given.texts[name], rule.help)
                           : app.add_flag(name, std::as_const(rule.help))->disable_flag_override();
    if (rule.value)
      option->type_name(rule.value);
  }
}

// CLI11 says "--csv: At Most 1 required but received 2"; this names the
// option in a sentence.
std::string repeated(const CLI::App& app, const CLI::ParseError& e) {
  for (const CLI::Option* option : app.get_options())
    if (option->get_expected_max() == 1 && option->count() > 1)
      return option->get_name() + " is given " + std::to_string(option->count()) +
             " times: give it once";
  return e.what();
}

std::string help_footer() {
  std::ostringstream text;
  text << "With no option it runs VMC and DMC at " << default_options().distances.size()
       << " distances from " << default_grid_from << " to " << default_grid_to
       << " Angstrom and prints a table against the exact Born-Oppenheimer curve "
          "(Wolniewicz 1993), with VMC and DMC errors of at most 2 meV: about 1.7e8 walker-steps, "
          "1.1 s on 15 processors, 4.9 s on 2; --trial h2qmc takes over 1000 times the "
          "walker-steps for the same "
          "error. Energies in eV of CODATA 2018 (27.211386245988 eV a hartree; the CSV file in "
          "hartree too), distances in Angstrom (0.529177210903 a bohr); the walks run in the "
          "program's own units (--units), converted exactly. The same seed and "
          "settings give the same numbers on any number of threads; --max-seconds "
          "makes a run depend on the machine's speed.\n"
       << exit_status_help() << "\n";
  return text.str();
}

// --help within 80 columns: each option's help wrapped beside its name,
// and the footer's paragraphs wrapped.
class HelpLayout : public CLI::Formatter {
public:
  std::string make_option(const CLI::Option* option, bool positional) const override {
    const std::string name = "  " + make_option_name(option, positional) + make_option_opts(option);
    std::vector<std::string> pieces{name.size() < help_column ? pad(name, help_column - 1)
                                                              : name + "\n" + pad("", help_column)};
    for (std::string& word : words(make_option_desc(option)))
      pieces.push_back(std::move(word));
    return wrapped(pieces, help_column, help_columns);
  }

  std::string make_footer(const CLI::App* app) const override {
    std::string text;
    std::istringstream paragraphs(app->get_footer());
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
      text += wrapped(words(paragraph), 0, help_columns);
    return text;
  }

private:
  static constexpr std::size_t help_columns = 80;
  static constexpr std::size_t help_column = 24; //!< where an option's help starts

  static std::string pad(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
  }
};

// The units a script needs to give time steps per hartree, at full precision.
std::string units_text() {
  return fmt::format("hartree {:.17g} eV\nbohr {:.17g} Angstrom\n", hartree_eV, bohr_angstrom);
}

} // namespace

const char* method_text(Methods methods) {
  return !methods.dmc ? "vmc" : !methods.vmc ? "dmc" : "both";
}

ParsedOptions parse_options(int argc, const char* const* argv) {
  CLI::App app{"The bond curve of H2 by variational and diffusion Monte Carlo.", program_name};
  app.footer(help_footer());
  app.formatter(std::make_shared<HelpLayout>());
  app.set_version_flag("--version", std::string(program_name) + " " + version_text);
  Given given;
  add_options(app, given);
  try {
    app.parse(argc, argv);
    for (const CLI::Option* option : app.get_options())
      if (option->count() > 0)
        given.present.insert(option->get_name());
    if (given.has("--units"))
      return {std::nullopt, 0, units_text(), false};
    return {options_of(given), 0, "", false};
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help(), false};
  } catch (const CLI::CallForVersion&) {
    return {std::nullopt, 0, std::string(program_name) + " " + version_text + "\n", false};
  } catch (const CLI::ArgumentMismatch& e) {
    return {std::nullopt, status_bad_option,
            std::string(program_name) + ": " + repeated(app, e) + " (see --help)\n", true};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, status_bad_option,
            std::string(program_name) + ": " + e.what() + " (see --help)\n", true};
  } catch (const BadValue& e) {
    return {std::nullopt, status_bad_option, std::string(program_name) + ": " + e.message + "\n",
            true};
  }
}
