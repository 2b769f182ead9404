// The result of a blocking analysis of one serially correlated series: the
// mean with its error, how the error was found, and whether it can be
// trusted. Units are those of the data (eV for the energies of a run).
// The autocorrelation time is the integrated one, tau = 1 + 2 sum_k rho_k,
// 1 for uncorrelated data: the variance of the mean is tau times the naive
// variance_of_data / samples, and tau is read as that ratio of the error.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

struct Estimate {
  static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

  double mean = nan;                 //!< weighted mean of every value of the series
  double error = nan;                //!< standard error of the mean (reblocking.h: flat-top)
  double error_of_error = nan;       //!< the error's own statistical error
  double variance_of_data = nan;     //!< weighted variance of the values (RunningMoments::variance)
  double autocorrelation_time = nan; //!< tau = error^2 / (variance_of_data / samples) [steps]
  double weight = 0;                 //!< total weight of the series (samples for unit weights)
  std::int64_t samples = 0;          //!< number of values
  std::int64_t block_size = 0;       //!< values per block at the chosen level
  std::int64_t blocks = 0;           //!< blocks at the chosen level
  bool reliable = false;             //!< false: the error is not to be quoted without the note
  std::string note;                  //!< why it is not reliable; empty when it is
};
