// A polynomial y = c0 + c1 x + ... + cd x^d through points with standard
// errors, by weighted least squares, and the extrapolation to x = 0 that
// the points themselves choose: the line, unless the points lie off it
// (chi^2 tail probability below least_fit_probability) and enough of them
// leave a quadratic a degree of freedom; then the quadratic. A time-step
// error is linear at small steps, but where it bends within the steps
// measured (the nuclei's, in all-particle DMC), a line through them is
// wrong by more than its error bar. As weighted_line, the errors are not
// rescaled by chi^2.
#pragma once

#include <span>
#include <vector>

#include "stats/estimate.h"

inline constexpr double least_fit_probability = 0.05;

struct PolynomialFit {
  int degree = -1;                        //!< -1: no fit
  std::vector<double> coefficients;       //!< c0, c1, ..., cd
  double intercept_error = Estimate::nan; //!< of c0, the value at x = 0
  double chi_squared = Estimate::nan;
  int degrees_of_freedom = 0;              //!< points - degree - 1
  double tail_probability = Estimate::nan; //!< NaN without a degree of freedom

  double intercept() const { return coefficients.empty() ? Estimate::nan : coefficients[0]; }
};

// At least degree + 1 points at distinct x, every sigma above 0 and finite;
// otherwise degree -1 and no coefficients.
PolynomialFit weighted_polynomial(std::span<const double> x, std::span<const double> y,
                                  std::span<const double> sigma, int degree);

// The line, or the quadratic where the line is rejected and four points at
// least make the quadratic testable; at least two points.
PolynomialFit extrapolation_to_zero(std::span<const double> x, std::span<const double> y,
                                    std::span<const double> sigma);
