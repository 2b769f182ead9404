// What the table, the CSV file and the plot show of a scan: per distance
// and method, the combined estimate with its error, the exact energy there
// when the table covers it, and whether the number can be trusted. An
// extrapolation has a DMC row for each time step and a dmc0 row for its
// line at tau = 0.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/trial_family.h"
#include "tasks/results.h"
#include "tasks/task_settings.h"

enum class MethodName { vmc, dmc, dmc0 };

// As the CSV file names it, and back.
const char* method_text(MethodName method);
std::optional<MethodName> method_named(std::string_view text);

struct Row {
  double distance = 0; //!< [Angstrom]
  MethodName method = MethodName::dmc;
  CombinedWalkResult result;            //!< the replicas combined
  std::optional<double> exact;          //!< Born-Oppenheimer energy [eV]; empty outside the table
  std::int64_t steps = 0;               //!< averaged steps, all replicas
  std::int64_t equilibration_steps = 0; //!< discarded by each replica
  double time_step = 0;                 //!< [1/eV]; 0 for dmc0
  int walkers = 0;                      //!< of each replica
  bool trusted = false;                 //!< no failure, every estimate reliable
  bool target_missed = false;           //!< DMC: a limit kept the error above the target
  std::string note;                     //!< why not trusted or missed, or a warning; else empty
  TrialFamily trial = TrialFamily::h2qmc;
  std::vector<double> trial_parameters; //!< in the order of family_parameters(trial)
};

// The rows of the finished distances, in distance order, VMC before DMC,
// an extrapolation's time steps in its order and dmc0 last.
std::vector<Row> rows_of(const std::vector<DistanceResult>& results, const ScanSettings& settings);

// What a picture of the curve shows: VMC, and at each distance DMC's best
// energy, the dmc0 row (as a DMC row) in place of the time steps' rows.
std::vector<Row> best_rows(std::span<const Row> rows);

// How many standard deviations a row lies from the exact energy; empty
// without one.
std::optional<double> deviation_in_sigma(const Row& row);
