// The command line of h2qmc-scan: distances in Angstrom, or an even grid,
// the method, the sampling settings, the stopping rules, the threads and
// the output files. Parsed by CLI11; every value is checked here, so that
// a bad option gives one line naming it and what it accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/isotopologue.h"
#include "model/trial_family.h"
#include "tasks/task_settings.h"

// The walks reported: VMC, DMC or both (--method). VMC runs in any case,
// for the ensemble DMC starts from.
struct Methods {
  bool vmc = true;
  bool dmc = true;
};

// "vmc", "dmc" or "both", as --method takes it.
const char* method_text(Methods methods);

struct ScanOptions {
  std::vector<double> distances; //!< proton distances [Angstrom], increasing
  Methods methods;
  int walkers = 0;      //!< target population of each replica
  int replicas = 0;     //!< independent replicas per distance
  double time_step = 0; //!< DMC time step [1/hartree]
  //! The default step's bound at short distances, this times R in bohr,
  //! where that is shorter; 0 once --dtau is given [1/hartree per bohr].
  double time_step_per_bohr = 0;
  //! DMC also at time_step/2 and /4, and each distance's line to 0 (--extrapolate).
  bool extrapolate = false;
  double correction_time = 0; //!< span of the growth factors' product, 0 for none [1/hartree]
  Reweighting reweighting = Reweighting::unr; //!< DMC's weight factor
  TrialFamily trial = TrialFamily::optimised; //!< the walks' trial function
  double beta = 0; //!< the h2qmc function's correlation factor parameter [1/Angstrom]
  std::uint32_t seed = 0;
  std::optional<double> target_error; //!< stop a distance once its DMC error is this [eV]
  std::optional<double> max_seconds;  //!< time limit per distance [s]
  std::int64_t steps = 0;             //!< production steps of each replica (most, with a target)
  int threads = 0;
  std::string csv;              //!< empty: no CSV file
  std::string plot;             //!< empty: no plot
  std::string read;             //!< empty: compute the rows; else take them from this CSV file
  std::string analysis;         //!< empty: no analysis file
  Isotopologue molecule = h2(); //!< whose levels the curve's analysis gives
  //! The nuclei walk with the electrons, molecule's masses (--nuclei moving):
  //! no distances, one result of the whole molecule.
  bool moving_nuclei = false;
  bool quiet = false;
  bool verbose = false;        //!< the trial parameters of each distance under the table
  std::string checkpoint;      //!< the checkpoint folder; empty: none
  double checkpoint_every = 0; //!< seconds between saves of a running task
  double rank_timeout = 0;     //!< an MPI job ends when a rank is unheard this long [s]
};

// Either options to run with, or what to print and the exit status: help
// and version on stdout with 0, a bad option on stderr with 2.
struct ParsedOptions {
  std::optional<ScanOptions> options;
  int exit_status = 0;
  std::string message;
  bool to_stderr = false;
};

ParsedOptions parse_options(int argc, const char* const* argv);
