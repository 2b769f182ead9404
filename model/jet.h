// A number that carries its first and second derivatives with respect to
// N variables: second-order forward differentiation. A function of the
// particles' distances written once in Jets gives its gradient and Hessian
// in the distances exactly (to rounding), which the chain rule turns into
// every particle's gradient and Laplacian, nuclei included, with no
// hand-derived second derivative to get wrong.
#pragma once

#include <algorithm>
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

template <int N> Jet<N>& operator+=(Jet<N>& a, const Jet<N>& b) {
  a.value += b.value;
  for (int i = 0; i < N; ++i)
    a.gradient[i] += b.gradient[i];
  for (int i = 0; i < N * N; ++i)
    a.hessian[i] += b.hessian[i];
  return a;
}

template <int N> Jet<N> operator+(Jet<N> a, const Jet<N>& b) {
  return a += b;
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

// A Jet<M> as a Jet<N> whose variables index[0], ..., index[M-1] are its
// own (distinct), the rest absent: small jets for terms of a few
// variables, joined where the terms meet.
template <int N, int M> Jet<N> lifted(const Jet<M>& j, const std::array<int, M>& index) {
  Jet<N> r = Jet<N>::constant(j.value);
  for (int a = 0; a < M; ++a) {
    r.gradient[index[a]] = j.gradient[a];
    for (int b = 0; b < M; ++b)
      r.hessian[index[a] * N + index[b]] = j.hessian[a * M + b];
  }
  return r;
}

// to += lifted(j, index), without the whole Jet<N> between.
template <int N, int M>
void add_lifted(Jet<N>& to, const Jet<M>& j, const std::array<int, M>& index) {
  to.value += j.value;
  for (int a = 0; a < M; ++a) {
    to.gradient[index[a]] += j.gradient[a];
    for (int b = 0; b < M; ++b)
      to.hessian[index[a] * N + index[b]] += j.hessian[a * M + b];
  }
}

// ln(sum_k exp(z_k)), kept finite by the largest z: its gradient is
// sum_k pi_k grad z_k with pi_k = exp(z_k) / sum, its Hessian
// sum_k pi_k (H_k + g_k g_k^T) - g g^T.
template <int N, std::size_t K> Jet<N> log_sum_exp(const std::array<Jet<N>, K>& z) {
  double largest = z[0].value;
  for (const Jet<N>& x : z)
    largest = std::max(largest, x.value);
  std::array<double, K> weight;
  double sum = 0;
  for (std::size_t k = 0; k < K; ++k)
    sum += weight[k] = std::exp(z[k].value - largest);
  Jet<N> r = Jet<N>::constant(largest + std::log(sum));
  for (std::size_t k = 0; k < K; ++k) {
    const double pi = weight[k] / sum;
    const Jet<N>& x = z[k];
    for (int i = 0; i < N; ++i)
      r.gradient[i] += pi * x.gradient[i];
    for (int i = 0; i < N; ++i)
      for (int l = 0; l < N; ++l)
        r.hessian[i * N + l] += pi * (x.hessian[i * N + l] + x.gradient[i] * x.gradient[l]);
  }
  for (int i = 0; i < N; ++i)
    for (int l = 0; l < N; ++l)
      r.hessian[i * N + l] -= r.gradient[i] * r.gradient[l];
  return r;
}
