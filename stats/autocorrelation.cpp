/*
 * Estimates the autocorrelation time of a series by summing correlations over a window that closes
 * itself. Long series are first averaged into chunks, which bounds the quadratic lag loop; the sum
 * runs over chunks and is scaled back to steps at the end. A series too short or without variance
 * returns NaN, marked unreliable.
 */
#include "stats/autocorrelation.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t most_chunks = std::size_t(1) << 16;
constexpr double window_factor = 3; //!< M >= 3 tau: c = 6 for tau_int = tau / 2
constexpr double least_length = 50; //!< series of fewer taus are not trusted
constexpr std::size_t least_values = 16;

double mean_of(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x)
    sum += v;
  return sum / double(x.size());
}

double variance_of(const std::vector<double>& x, double mean) {
  double sum = 0;
  for (double v : x)
    sum += (v - mean) * (v - mean);
  return sum / double(x.size());
}

} // namespace

AutocorrelationTime autocorrelation_time(std::span<const double> values) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AutocorrelationTime t{nan, nan, 0, false};
  if (values.size() < least_values)
    return t;
  // Rounded up: 65536 values give b = 1, 65537 give b = 2 and 32768 chunks, the odd value left
  // out.
  const std::size_t b = (values.size() + most_chunks - 1) / most_chunks;
  std::vector<double> steps(values.begin(), values.end()), chunks;
  for (std::size_t i = 0; i + b <= steps.size(); i += b) {
    double sum = 0;
    for (std::size_t k = i; k < i + b; ++k)
      sum += steps[k];
    chunks.push_back(sum / double(b));
  }
  const std::size_t m = chunks.size();
  const double mean = mean_of(chunks);
  const double variance = variance_of(chunks, mean);
  const double step_variance = variance_of(steps, mean_of(steps));
  // Negated so that NaN returns here too.
  if (!(variance > 0) || !(step_variance > 0))
    return t;
  double tau = 1;
  std::size_t lag = 1;
  bool closed = false;
  for (; lag < m / 2; ++lag) {
    double sum = 0;
    for (std::size_t i = 0; i + lag < m; ++i)
      sum += (chunks[i] - mean) * (chunks[i + lag] - mean);
    tau += 2 * sum / (double(m - lag) * variance);
    // Uncorrelated chunks keep tau near 1 and close the window at about lag 3.
    if (double(lag) >= window_factor * tau) {
      closed = true;
      break;
    }
  }
  // This is 1 when b is 1.
  const double scale = double(b) * variance / step_variance;
  t.steps = tau * scale;
  t.error = t.steps * std::sqrt((4.0 * double(lag) + 2.0) / double(m));
  t.window = std::int64_t(lag * b);
  t.reliable = closed && double(values.size()) >= least_length * t.steps;
  return t;
}
