// A number that carries its first and second derivatives with respect to
// N variables: second-order forward differentiation. A function of the
// particles' distances written once in Jets gives its gradient and Hessian
// in the distances exactly (to rounding), which the chain rule turns into
// every particle's gradient and Laplacian, nuclei included, with no
// hand-derived second derivative to get wrong.
#pragma once

#include <array>
#include <cmath>

template <int N> struct Jet {
  double value = 0;
  std::array<double, N> gradient{};
  std::array<double, N * N> hessian{}; //!< row-major, symmetric

  static Jet constant(double value) {
    Jet j;
    j.value = value;
    return j;
  }
  static Jet variable(double value, int index) {
    Jet j = constant(value);
    j.gradient[index] = 1;
    return j;
  }
  double second(int i, int k) const { return hessian[i * N + k]; }
};

// f(x) from f(x0), f'(x0) and f''(x0): the chain rule to second order.
template <int N>
Jet<N> chain(const Jet<N>& x, double value, double first, double second_derivative) {
  Jet<N> r;
  r.value = value;
  for (int i = 0; i < N; ++i)
    r.gradient[i] = first * x.gradient[i];
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < N; ++k)
      r.hessian[i * N + k] =
          first * x.hessian[i * N + k] + second_derivative * x.gradient[i] * x.gradient[k];
  return r;
}

template <int N> Jet<N> operator+(Jet<N> a, const Jet<N>& b) {
  a.value += b.value;
  for (int i = 0; i < N; ++i)
    a.gradient[i] += b.gradient[i];
  for (int i = 0; i < N * N; ++i)
    a.hessian[i] += b.hessian[i];
  return a;
}

template <int N> Jet<N> operator*(double s, Jet<N> a) {
  a.value *= s;
  for (double& g : a.gradient)
    g *= s;
  for (double& h : a.hessian)
    h *= s;
  return a;
}

template <int N> Jet<N> operator-(const Jet<N>& a) {
  return -1.0 * a;
}
template <int N> Jet<N> operator-(const Jet<N>& a, const Jet<N>& b) {
  return a + -b;
}
template <int N> Jet<N> operator*(const Jet<N>& a, double s) {
  return s * a;
}

template <int N> Jet<N> operator+(Jet<N> a, double s) {
  a.value += s;
  return a;
}
template <int N> Jet<N> operator+(double s, const Jet<N>& a) {
  return a + s;
}
template <int N> Jet<N> operator-(const Jet<N>& a, double s) {
  return a + -s;
}
template <int N> Jet<N> operator-(double s, const Jet<N>& a) {
  return -a + s;
}

template <int N> Jet<N> operator*(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> r;
  r.value = a.value * b.value;
  for (int i = 0; i < N; ++i)
    r.gradient[i] = a.gradient[i] * b.value + a.value * b.gradient[i];
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < N; ++k)
      r.hessian[i * N + k] = a.hessian[i * N + k] * b.value + a.value * b.hessian[i * N + k] +
                             a.gradient[i] * b.gradient[k] + b.gradient[i] * a.gradient[k];
  return r;
}

template <int N> Jet<N> reciprocal(const Jet<N>& a) {
  const double r = 1.0 / a.value;
  return chain(a, r, -r * r, 2.0 * r * r * r);
}

template <int N> Jet<N> operator/(const Jet<N>& a, const Jet<N>& b) {
  return a * reciprocal(b);
}
template <int N> Jet<N> operator/(double s, const Jet<N>& a) {
  return s * reciprocal(a);
}
template <int N> Jet<N> operator/(const Jet<N>& a, double s) {
  return (1.0 / s) * a;
}

template <int N> Jet<N> exp(const Jet<N>& a) {
  const double e = std::exp(a.value);
  return chain(a, e, e, e);
}

template <int N> Jet<N> log(const Jet<N>& a) {
  const double r = 1.0 / a.value;
  return chain(a, std::log(a.value), r, -r * r);
}
