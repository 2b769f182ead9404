// The fit of a curve's points as h2qmc-scan made it before its banded
// form (curve/penalized_spline.h), kept in bench/ to time it against: the
// spline's values at every point as the unknowns, its bending a dense
// quadratic form in them, and for each of 161 penalty weights the whole
// matrix taking the points to the fitted values, by LU: n^3 a weight.
#pragma once

#include <vector>

namespace baseline {

struct DenseFit {
  std::vector<double> values; //!< at the points
  double weight;              //!< the penalty's, relative to the points'
};

// g and its errors at the points x, as curve/fitted_curve.cpp takes them.
DenseFit dense_fit(const std::vector<double>& x, const std::vector<double>& g,
                   const std::vector<double>& sigma);

} // namespace baseline
