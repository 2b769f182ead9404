#include "stats/polynomial_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "stats/weighted_line.h"

namespace {

using Matrix = std::vector<std::vector<double>>;

// The inverse of a symmetric positive definite matrix by Gauss-Jordan with
// partial pivoting; empty when it is singular.
Matrix inverse(Matrix a) {
  const std::size_t n = a.size();
  Matrix b(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    b[i][i] = 1;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
        pivot = r;
    if (!(std::abs(a[pivot][c]) > 0))
      return {};
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    const double d = a[c][c];
    for (std::size_t k = 0; k < n; ++k) {
      a[c][k] /= d;
      b[c][k] /= d;
    }
    for (std::size_t r = 0; r < n; ++r)
      if (r != c) {
        const double f = a[r][c];
        for (std::size_t k = 0; k < n; ++k) {
          a[r][k] -= f * a[c][k];
          b[r][k] -= f * b[c][k];
        }
      }
  }
  return b;
}

} // namespace

PolynomialFit weighted_polynomial(std::span<const double> x, std::span<const double> y,
                                  std::span<const double> sigma, int degree) {
  PolynomialFit fit;
  const std::size_t n = x.size();
  const std::size_t terms = std::size_t(degree + 1);
  if (degree < 0 || n < terms || y.size() != n || sigma.size() != n)
    return fit;
  double scale = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(sigma[i] > 0) || !std::isfinite(sigma[i]) || !std::isfinite(x[i]) || !std::isfinite(y[i]))
      return fit;
    scale = std::max(scale, std::abs(x[i]));
  }
  if (!(scale > 0))
    scale = 1;
  // In powers of x / scale, so that the normal equations of steps of 1e-3
  // do not mix entries 1e-12 apart; c_k then divides by scale^k.
  Matrix normal(terms, std::vector<double>(terms, 0.0));
  std::vector<double> right(terms, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 1 / (sigma[i] * sigma[i]);
    std::vector<double> power(terms, 1.0);
    for (std::size_t k = 1; k < terms; ++k)
      power[k] = power[k - 1] * x[i] / scale;
    for (std::size_t j = 0; j < terms; ++j) {
      right[j] += w * power[j] * y[i];
      for (std::size_t k = 0; k < terms; ++k)
        normal[j][k] += w * power[j] * power[k];
    }
  }
  const Matrix covariance = inverse(normal);
  if (covariance.empty())
    return fit;
  fit.degree = degree;
  fit.coefficients.assign(terms, 0.0);
  for (std::size_t j = 0; j < terms; ++j) {
    for (std::size_t k = 0; k < terms; ++k)
      fit.coefficients[j] += covariance[j][k] * right[k];
    fit.coefficients[j] /= std::pow(scale, double(j));
  }
  fit.intercept_error = std::sqrt(covariance[0][0]);
  fit.chi_squared = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double model = 0;
    for (std::size_t k = terms; k-- > 0;)
      model = model * x[i] + fit.coefficients[k];
    const double r = (y[i] - model) / sigma[i];
    fit.chi_squared += r * r;
  }
  fit.degrees_of_freedom = int(n) - degree - 1;
  if (fit.degrees_of_freedom > 0)
    fit.tail_probability = chi_squared_tail(fit.chi_squared, fit.degrees_of_freedom);
  return fit;
}

PolynomialFit extrapolation_to_zero(std::span<const double> x, std::span<const double> y,
                                    std::span<const double> sigma) {
  PolynomialFit line = weighted_polynomial(x, y, sigma, 1);
  if (line.degree < 0 || x.size() < 4 || !(line.tail_probability < least_fit_probability))
    return line;
  PolynomialFit quadratic = weighted_polynomial(x, y, sigma, 2);
  return quadratic.degree < 0 ? line : quadratic;
}
