// The integrated autocorrelation time of a series, tau = 1 + 2 sum_k rho_k
// in steps (1 for uncorrelated data; the factor by which correlation
// raises the variance of the mean, as Estimate's), summed over the window
// of A. D. Sokal's self-consistent rule (Monte Carlo Methods in Statistical
// Mechanics, 1996): the least M with M >= 3 tau(M), i.e. M >= c tau_int
// for tau_int = tau/2 and c = 6. With its statistical error,
// tau sqrt((4 M + 2) / n) (Sokal, Eq. 3.19, for the same tau).
//
// A long, slow series is first averaged over chunks of b steps (as few as
// leave at most 2^16 chunks); the chunks' time gives the steps' through
// the variance of the mean, which both describe:
//   tau = tau_chunk b var(chunk) / var(step),
// so no lag sum runs over millions of values.
#pragma once

#include <cstdint>
#include <span>

struct AutocorrelationTime {
  double steps = 0;        //!< tau [steps]; NaN for a series too short or flat
  double error = 0;        //!< its statistical error [steps]
  std::int64_t window = 0; //!< M [steps]
  bool reliable = false;   //!< the series is at least 50 tau long and the window closed
};

AutocorrelationTime autocorrelation_time(std::span<const double> values);
