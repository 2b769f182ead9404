#include "curve/penalized_spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int order = 4;        //!< cubic B-splines
constexpr std::size_t band = 4; //!< entries a row holds, the diagonal included

// The knots: x_0 and x_(n-1) four times each, x_2 ... x_(n-3) once.
std::vector<double> knots_of(const std::vector<double>& x) {
  const std::size_t n = x.size();
  std::vector<double> t(order, x.front());
  for (std::size_t i = 2; i + 2 < n; ++i)
    t.push_back(x[i]);
  t.insert(t.end(), order, x.back());
  return t;
}

// The knot span [t_k, t_(k+1)) that holds r, the last one closed.
std::size_t span_of(const std::vector<double>& t, double r) {
  const std::size_t n = t.size() - order; // B-splines
  const auto above = std::upper_bound(t.begin() + order, t.begin() + std::ptrdiff_t(n), r);
  return std::clamp<std::size_t>(std::size_t(above - t.begin()) - 1, order - 1, n - 1);
}

struct Basis {
  std::array<double, 4> value{}, second{}; //!< of B_(k-3) ... B_k
};

// The four B-splines nonzero on span k at r (r may lie at either end of
// it), with their second derivatives: the Cox-de Boor recursion, the
// derivatives from the lower orders' values (L. Piegl and W. Tiller, The
// NURBS Book, algorithm A2.3).
Basis basis_at(const std::vector<double>& t, std::size_t k, double r) {
  double ndu[order][order]{};
  double left[order]{}, right[order]{};
  ndu[0][0] = 1;
  for (int j = 1; j < order; ++j) {
    left[j] = r - t[k + 1 - std::size_t(j)];
    right[j] = t[k + std::size_t(j)] - r;
    double saved = 0;
    for (int i = 0; i < j; ++i) {
      ndu[j][i] = right[i + 1] + left[j - i]; // knot differences, lower triangle
      const double temp = ndu[i][j - 1] / ndu[j][i];
      ndu[i][j] = saved + right[i + 1] * temp;
      saved = left[j - i] * temp;
    }
    ndu[j][j] = saved;
  }
  Basis b;
  for (int i = 0; i < order; ++i)
    b.value[std::size_t(i)] = ndu[i][order - 1];
  // Second derivatives: the rows of coefficients a of the lower orders.
  for (int i = 0; i < order; ++i) {
    double a[2][order]{};
    int s1 = 0, s2 = 1;
    a[0][0] = 1;
    double d = 0;
    for (int kk = 1; kk <= 2; ++kk) {
      d = 0;
      const int rk = i - kk, pk = order - 1 - kk;
      if (i >= kk) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = i - 1 <= pk ? kk - 1 : order - 1 - i;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (i <= pk) {
        a[s2][kk] = -a[s1][kk - 1] / ndu[pk + 1][i];
        d += a[s2][kk] * ndu[i][pk];
      }
      std::swap(s1, s2);
    }
    // times p (p - 1) for the second derivative of order-p B-splines
    b.second[std::size_t(i)] = d * (order - 1) * (order - 2);
  }
  return b;
}

void add(std::vector<std::array<double, 4>>& m, std::size_t i, std::size_t j, double value) {
  if (j < i)
    std::swap(i, j);
  m[i][j - i] += value;
}

double entry(const std::vector<std::array<double, 4>>& m, std::size_t i, std::size_t j) {
  if (j < i)
    std::swap(i, j);
  return j - i < band ? m[i][j - i] : 0.0;
}

double trace_of(const std::vector<std::array<double, 4>>& m) {
  double sum = 0;
  for (const auto& row : m)
    sum += row[0];
  return sum;
}

} // namespace

PenalizedSpline::PenalizedSpline(std::vector<double> x, std::vector<double> weights)
    : PenalizedSpline(x, std::vector<double>(x), std::move(weights)) {}

PenalizedSpline::PenalizedSpline(const std::vector<double>& knots, std::vector<double> x,
                                 std::vector<double> weights)
    : x_(std::move(x)), weights_(std::move(weights)), splines_(knots.size()) {
  const std::size_t n = x_.size(), m = splines_;
  if (m < order || weights_.size() != n)
    throw std::invalid_argument("PenalizedSpline: fewer than four knots");
  for (std::size_t i = 1; i < m; ++i)
    if (!(knots[i] > knots[i - 1]))
      throw std::invalid_argument("PenalizedSpline: knots not strictly increasing");
  for (std::size_t i = 0; i < n; ++i)
    if (!(weights_[i] > 0) || !std::isfinite(weights_[i]) || !(x_[i] >= knots.front()) ||
        !(x_[i] <= knots.back()))
      throw std::invalid_argument("PenalizedSpline: a point outside the knots or without weight");
  const std::vector<double> t = knots_of(knots);
  normal_.assign(m, std::array<double, 4>{});
  bending_.assign(m, std::array<double, 4>{});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = span_of(t, x_[i]);
    const Basis b = basis_at(t, k, x_[i]);
    first_.push_back(k - (order - 1));
    at_point_.push_back(b.value);
    for (std::size_t p = 0; p < band; ++p)
      for (std::size_t q = p; q < band; ++q)
        add(normal_, first_[i] + p, first_[i] + q, weights_[i] * b.value[p] * b.value[q]);
  }
  for (double knot : knots) {
    const std::size_t k = span_of(t, knot);
    knot_first_.push_back(k - (order - 1));
    at_knot_.push_back(basis_at(t, k, knot).value);
  }
  // S'' is linear on each span: the integral of the product of two linear
  // functions is h (2 f0 g0 + f0 g1 + f1 g0 + 2 f1 g1) / 6.
  for (std::size_t k = order - 1; k + order < t.size(); ++k) {
    const double h = t[k + 1] - t[k];
    if (!(h > 0))
      continue;
    const Basis at_start = basis_at(t, k, t[k]), at_end = basis_at(t, k, t[k + 1]);
    for (std::size_t p = 0; p < band; ++p)
      for (std::size_t q = p; q < band; ++q) {
        const double f0 = at_start.second[p], f1 = at_end.second[p];
        const double g0 = at_start.second[q], g1 = at_end.second[q];
        add(bending_, k - 3 + p, k - 3 + q,
            h * (2 * f0 * g0 + f0 * g1 + f1 * g0 + 2 * f1 * g1) / 6);
      }
  }
  points_scale_ = trace_of(normal_);
  bending_scale_ = trace_of(bending_);
}

PenalizedSpline::Fit PenalizedSpline::fit(const std::vector<double>& y, double lambda) const {
  const std::size_t n = x_.size(), m = splines_;
  // M = B' W B + lambda Omega = L D L', L unit lower triangular of the same band.
  Band l(m, std::array<double, 4>{});
  std::vector<double> d(m);
  for (std::size_t j = 0; j < m; ++j) {
    double djj = normal_[j][0] + lambda * bending_[j][0];
    for (std::size_t k = j >= 3 ? j - 3 : 0; k < j; ++k)
      djj -= l[k][j - k] * l[k][j - k] * d[k];
    d[j] = djj;
    for (std::size_t i = j + 1; i < std::min(m, j + band); ++i) {
      double lij = entry(normal_, i, j) + lambda * entry(bending_, i, j);
      for (std::size_t k = i >= 3 ? i - 3 : 0; k < j; ++k)
        lij -= l[k][i - k] * l[k][j - k] * d[k];
      l[j][i - j] = lij / d[j]; // L_ij, kept in row j's band
    }
  }
  // B' W y, then the two triangular solves.
  std::vector<double> c(m, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t p = 0; p < band; ++p)
      c[first_[i] + p] += weights_[i] * at_point_[i][p] * y[i];
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k)
      c[i] -= l[k][i - k] * c[k];
  for (std::size_t i = 0; i < m; ++i)
    c[i] /= d[i];
  for (std::size_t i = m; i-- > 0;)
    for (std::size_t k = i + 1; k < std::min(m, i + band); ++k)
      c[i] -= l[i][k - i] * c[k];

  Fit result;
  result.values.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = 0;
    for (std::size_t p = 0; p < band; ++p)
      v += at_point_[i][p] * c[first_[i] + p];
    result.values[i] = v;
    result.chi_squared += weights_[i] * (v - y[i]) * (v - y[i]);
  }
  for (std::size_t j = 0; j < m; ++j) {
    double v = 0;
    for (std::size_t p = 0; p < band; ++p)
      v += at_knot_[j][p] * c[knot_first_[j] + p];
    result.at_knots.push_back(v);
  }
  // The band of S = M^-1: S_ij = delta_ij / D_i - sum_(k > i) L_ki S_kj,
  // from the last row up (Hutchinson and de Hoog); then
  // trace(S B' W B) from the two bands alone.
  Band s(m, std::array<double, 4>{});
  for (std::size_t i = m; i-- > 0;)
    for (std::size_t j = std::min(m - 1, i + 3) + 1; j-- > i;) {
      double sij = i == j ? 1 / d[i] : 0.0;
      for (std::size_t k = i + 1; k < std::min(m, i + band); ++k)
        sij -= l[i][k - i] * (k <= j ? s[k][j - k] : s[j][k - j]);
      s[i][j - i] = sij;
    }
  for (std::size_t i = 0; i < m; ++i) {
    result.trace += s[i][0] * normal_[i][0];
    for (std::size_t q = 1; q < band && i + q < m; ++q)
      result.trace += 2 * s[i][q] * normal_[i][q];
  }
  return result;
}
