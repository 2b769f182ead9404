// One result of a scan, the one record that the table, the CSV file, the
// plot, the analysis and the exit status all read: per distance and method,
// the replicas' combined energy with its error, the exact energy there, the
// run's bookkeeping, and how far it can be trusted. Energies in hartree,
// time in 1/hartree, the distance in Angstrom as the user gave it (CODATA's,
// reference/literature_units.h); the trial function's parameters in the
// program's own units, as its walks took them. A number the run could not
// give (a failed walk's energy, the exact energy below the table) is NaN.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/trial_family.h"

// An extrapolation has a DMC row for each time step and a dmc0 row for its
// line at tau = 0.
enum class CurveMethod { vmc, dmc, dmc0 };

// As the CSV file names it, and back.
const char* method_text(CurveMethod method);
std::optional<CurveMethod> method_named(std::string_view text);

// The table's marks: '!' a number that cannot be trusted (and exit status
// 3), '*' a DMC error that a limit kept above the target asked for; a note
// without a mark only informs.
enum class TrustMark { none, target_missed, untrusted };

// '!', '*' or ' '.
char mark_symbol(TrustMark mark);

struct CurvePoint {
  static constexpr double none = std::numeric_limits<double>::quiet_NaN();

  double distance = 0; //!< [Angstrom]
  CurveMethod method = CurveMethod::dmc;
  double energy = none;        //!< [hartree]
  double error = none;         //!< standard error of energy [hartree]
  double exact = none;         //!< Born-Oppenheimer energy [hartree]
  double scatter_error = none; //!< from the replicas' scatter alone [hartree]
  double variance = none;      //!< of the local energy [hartree^2]
  double acceptance = none;
  double autocorrelation_time = none; //!< [steps]
  double time_step = none;            //!< [1/hartree]; 0 for dmc0
  double effective_time_step = none;  //!< DMC's [1/hartree]
  std::int64_t walkers = 0;           //!< of each replica
  std::int64_t replicas = 0;          //!< combined into energy
  std::int64_t steps = 0;             //!< averaged steps, all replicas
  std::int64_t equilibration_steps = 0;
  std::int64_t walker_steps = 0;
  std::int64_t nonfinite_walker_steps = 0;
  TrialFamily trial = TrialFamily::h2qmc;
  std::vector<double> trial_parameters; //!< in family_parameters(trial)'s order; NaN unknown
  std::uint32_t seed = 0;
  bool failed = false; //!< no energy
  TrustMark mark = TrustMark::none;
  std::string note; //!< why marked, or a warning; else empty

  bool trusted() const { return mark != TrustMark::untrusted; }
  double distance_bohr() const; //!< [bohr]
};

// What a picture or an analysis of the curve takes: VMC, and at each
// distance DMC's best energy, the dmc0 row (as a DMC row) in place of the
// time steps' rows.
std::vector<CurvePoint> best_points(std::span<const CurvePoint> points);

// How many standard deviations a point lies from the exact energy; empty
// without one.
std::optional<double> deviation_in_sigma(const CurvePoint& point);
