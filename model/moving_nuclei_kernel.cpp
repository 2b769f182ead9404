// Built once for each vector path. The distances are numbered as
// PairGeometry<4>'s: r12, r1A, r1B, r2A, r2B, R; electron i and nucleus a
// are pair 1 + 2 i + a.
#include "model/moving_nuclei_kernel.h"

#include <cmath>

#include "model/covalent_ionic_fits.h"
#include "model/pair_jet.h"

namespace {

using namespace pair_jet;
namespace fits = covalent_ionic_fits;

constexpr int pairs = 6, nuclei = 5;
constexpr int first[pairs] = {0, 0, 0, 1, 1, 2}, second[pairs] = {1, 2, 3, 2, 3, 3};

// A fitted cubic at r; inside is 0 where R lies beyond the fitted range
// and the parameters are held (moving_nuclei_trial.cpp), else 1.
[[gnu::always_inline]] inline InR cubic_at(const fits::Cubic& c, double r, double inside) {
  return {c[0] + r * (c[1] + r * (c[2] + r * c[3])),
          inside * (c[1] + r * (2.0 * c[2] + r * (3.0 * c[3]))),
          inside * (2.0 * c[2] + r * (6.0 * c[3]))};
}

struct Parameters {
  InR zeta, core, log_lambda, beta, delta, eta, pair;
};

[[gnu::always_inline]] inline Parameters parameters_at(double distance) {
  const bool below = distance<fits::shortest, above = distance> fits::longest;
  const double r = below ? fits::shortest : above ? fits::longest : distance;
  const double inside = below | above ? 0.0 : 1.0;
  const InR log_core = cubic_at(fits::log_core, r, inside);
  const InR eta = cubic_at(fits::eta, r, inside);
  const InR inverse_core = exp(InR{-log_core.v, -log_core.d, -log_core.dd});
  return {cubic_at(fits::zeta_eta, r, inside) - eta,
          exp(log_core),
          cubic_at(fits::log_ionic_weight, r, inside),
          cubic_at(fits::beta, r, inside),
          cubic_at(fits::delta_core, r, inside) * inverse_core,
          eta,
          cubic_at(fits::pair, r, inside)};
}

// Electron i and nucleus a at distance x: the orbital's exponent
// s = -zeta x^2 / (x + a), the factor u = -eta x - cusp x / (1 + delta x),
// and p = (x / (a0 + x))^2 with p' and p''.
struct ElectronNucleus {
  PairJet s, u;
  double p, p1, p2;
};

[[gnu::always_inline]] inline ElectronNucleus electron_nucleus(double distance, const Parameters& p,
                                                               const InR& cusp, double bohr) {
  const PairJet x = variable(distance);
  const PairJet s = -(of_r(p.zeta) * (x * x) * reciprocal(x + of_r(p.core)));
  const PairJet u = -(of_r(p.eta) * x) - of_r(cusp) * x * reciprocal(of_r(p.delta) * x + 1.0);
  // t = x / (a0 + x): t' = a0 / (a0 + x)^2, t'' = -2 t' / (a0 + x).
  const double q = 1.0 / (bohr + distance);
  const double t = distance * q, t1 = bohr * (q * q), t2 = -2.0 * (t1 * q);
  return {s, u, t * t, 2.0 * (t * t1), 2.0 * (t1 * t1 + t * t2)};
}

[[gnu::always_inline]] inline double dot(const double (&a)[3], const double (&b)[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// ln psi's sums in the distances: the gradient g, the Hessian's diagonal
// h, and its entries of pairs that share a particle: electron i's two
// (electron[i]), nucleus a's two electrons (nucleus[a]), and electron i,
// nucleus a with R (with_r[i][a]).
struct InDistances {
  double value = 0;
  double g[pairs] = {}, h[pairs] = {};
  double electron[2] = {}, nucleus[2] = {}, with_r[2][2] = {};
};

// O's logarithm by its four terms' log-sum-exp: term k's weight pi_k, and
// the Hessian sum_k pi_k (H_k + g_k g_k^T) - g g^T taken entry by entry.
[[gnu::always_inline]] inline void orbital_product(const ElectronNucleus (&en)[2][2],
                                                   const InR& log_lambda, InDistances& f) {
  const PairJet &s1a = en[0][0].s, &s1b = en[0][1].s, &s2a = en[1][0].s, &s2b = en[1][1].s;
  // Terms 1A 2B, 1B 2A, and the ionic 1A 2A, 1B 2B.
  const double z[4] = {s1a.v + s2b.v, s1b.v + s2a.v, s1a.v + s2a.v + log_lambda.v,
                       s1b.v + s2b.v + log_lambda.v};
  const double zr[4] = {s1a.r + s2b.r, s1b.r + s2a.r, s1a.r + s2a.r + log_lambda.d,
                        s1b.r + s2b.r + log_lambda.d};
  const double zrr[4] = {s1a.rr + s2b.rr, s1b.rr + s2a.rr, s1a.rr + s2a.rr + log_lambda.dd,
                         s1b.rr + s2b.rr + log_lambda.dd};
  const double high01 = z[0] > z[1] ? z[0] : z[1], high23 = z[2] > z[3] ? z[2] : z[3];
  const double largest = high01 > high23 ? high01 : high23;
  double e[4], sum = 0;
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    e[k] = portable::exp(z[k] - largest);
    sum += e[k];
  }
  const double inverse_sum = 1.0 / sum;
  double pi[4], gr = 0, rr = 0;
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    pi[k] = e[k] * inverse_sum;
    gr += pi[k] * zr[k];
    rr += pi[k] * (zrr[k] + zr[k] * zr[k]);
  }
  f.value += largest + portable::log(sum);
  // Each distance's share of the terms it is in, and of their d/dR.
  const double share[2][2] = {{pi[0] + pi[2], pi[1] + pi[3]}, {pi[1] + pi[2], pi[0] + pi[3]}};
  const double share_r[2][2] = {{pi[0] * zr[0] + pi[2] * zr[2], pi[1] * zr[1] + pi[3] * zr[3]},
                                {pi[1] * zr[1] + pi[2] * zr[2], pi[0] * zr[0] + pi[3] * zr[3]}};
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i)
#pragma GCC unroll 2
    for (int a = 0; a < 2; ++a) {
      const PairJet& s = en[i][a].s;
      const double q = share[i][a];
      f.g[1 + 2 * i + a] += q * s.x;
      f.h[1 + 2 * i + a] += q * s.xx + (s.x * s.x) * (q * (1.0 - q));
      f.with_r[i][a] += q * s.xr + s.x * (share_r[i][a] - q * gr);
    }
  f.g[nuclei] += gr;
  f.h[nuclei] += rr - gr * gr;
  // No term holds both of one electron's distances; the ionic ones hold
  // both electrons' at one nucleus.
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i)
    f.electron[i] -= (share[i][0] * share[i][1]) * (en[i][0].s.x * en[i][1].s.x);
#pragma GCC unroll 2
  for (int a = 0; a < 2; ++a)
    f.nucleus[a] += (en[0][a].s.x * en[1][a].s.x) * (pi[2 + a] - share[0][a] * share[1][a]);
}

template <bool derivatives>
void values(const MovingNucleiConstants& c, const MovingNucleiColumns& out) {
  const std::size_t rows = out.rows;
  const double* coordinate[12];
  double* gradient[12];
  for (int k = 0; k < 12; ++k) {
    coordinate[k] = out.coordinate[k];
    gradient[k] = out.gradient[k];
  }
  double* const log_psi = out.log_psi;
  double* const local_energy = out.local_energy;
  double* const d_centre = out.log_derivative[0];
  double* const d_spread = out.log_derivative[1];
  const double bohr = c.bohr, centre = c.centre;
  const double inverse_variance = 1.0 / (2.0 * (c.spread * c.spread)); //!< 1 / (2 s^2)
  const double kinetic_scale[4] = {
      -0.5 * c.hbm * c.inverse_mass[0], -0.5 * c.hbm * c.inverse_mass[1],
      -0.5 * c.hbm * c.inverse_mass[2], -0.5 * c.hbm * c.inverse_mass[3]};
  const double reduced_over_bohr[2] = {c.reduced[0] / bohr, c.reduced[1] / bohr};
  const double e2 = c.e2, spread = c.spread;
#pragma GCC ivdep
  for (std::size_t w = 0; w < rows; ++w) {
    double x[12];
#pragma GCC unroll 12
    for (int k = 0; k < 12; ++k)
      x[k] = coordinate[k][w];
    double u[pairs][3], r[pairs], inverse_r[pairs];
#pragma GCC unroll 6
    for (int p = 0; p < pairs; ++p) {
      double d[3];
#pragma GCC unroll 3
      for (int k = 0; k < 3; ++k)
        d[k] = x[3 * first[p] + k] - x[3 * second[p] + k];
      r[p] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      inverse_r[p] = 1.0 / r[p];
#pragma GCC unroll 3
      for (int k = 0; k < 3; ++k)
        u[p][k] = d[k] * inverse_r[p];
    }
    const double distance = r[nuclei];
    const Parameters p = parameters_at(distance);

    InDistances f;
    ElectronNucleus en[2][2];
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i)
#pragma GCC unroll 2
      for (int a = 0; a < 2; ++a) {
        // u's cusp with eta's, -mu/a0 (moving_nuclei_trial.cpp).
        const InR cusp{reduced_over_bohr[a] - p.eta.v, -p.eta.d, -p.eta.dd};
        en[i][a] = electron_nucleus(r[1 + 2 * i + a], p, cusp, bohr);
        const PairJet& v = en[i][a].u;
        f.value += v.v;
        f.g[1 + 2 * i + a] += v.x;
        f.h[1 + 2 * i + a] += v.xx;
        f.with_r[i][a] += v.xr;
        f.g[nuclei] += v.r;
        f.h[nuclei] += v.rr;
      }
    {
      const PairJet x12 = variable(r[0]);
      const PairJet v = (0.5 / bohr) * x12 * reciprocal(of_r(p.beta) * x12 + 1.0);
      f.value += v.v;
      f.g[0] += v.x;
      f.h[0] += v.xx;
      f.g[nuclei] += v.r;
      f.h[nuclei] += v.rr;
    }
    orbital_product(en, p.log_lambda, f);
    // k p_1a p_2a at each nucleus a.
#pragma GCC unroll 2
    for (int a = 0; a < 2; ++a) {
      const ElectronNucleus &one = en[0][a], &two = en[1][a];
      const double both = one.p * two.p;
      f.value += p.pair.v * both;
      f.g[1 + a] += p.pair.v * (one.p1 * two.p);
      f.g[3 + a] += p.pair.v * (one.p * two.p1);
      f.g[nuclei] += p.pair.d * both;
      f.h[1 + a] += p.pair.v * (one.p2 * two.p);
      f.h[3 + a] += p.pair.v * (one.p * two.p2);
      f.h[nuclei] += p.pair.dd * both;
      f.nucleus[a] += p.pair.v * (one.p1 * two.p1);
      f.with_r[0][a] += p.pair.d * (one.p1 * two.p);
      f.with_r[1][a] += p.pair.d * (one.p * two.p1);
    }
    // ln chi = -(R - R_0)^2 / (4 s^2) - ln R.
    const double off = distance - centre;
    f.value += -0.5 * inverse_variance * (off * off) - portable::log(distance);
    f.g[nuclei] += -(inverse_variance * off) - inverse_r[nuclei];
    f.h[nuclei] += -inverse_variance + inverse_r[nuclei] * inverse_r[nuclei];

    // Each particle's pairs with their signs (+1 as the pair's first),
    // as in distance_function.h.
    double along[pairs];
#pragma GCC unroll 6
    for (int q = 0; q < pairs; ++q)
      along[q] = f.g[q] * 2.0 * inverse_r[q] + f.h[q];
    const int held[4][3] = {{0, 1, 2}, {0, 3, 4}, {1, 3, 5}, {2, 4, 5}};
    const double sign[4][3] = {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}};
    // The cross entries of the pairs each particle holds, in held's order
    // (0,1), (0,2), (1,2); r12's with any other are zero.
    const double cross[4][3] = {{0.0, 0.0, f.electron[0]},
                                {0.0, 0.0, f.electron[1]},
                                {f.nucleus[0], f.with_r[0][0], f.with_r[1][0]},
                                {f.nucleus[1], f.with_r[0][1], f.with_r[1][1]}};
    double kinetic = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const int a = held[k][0], b = held[k][1], q = held[k][2];
      double g[3];
#pragma GCC unroll 3
      for (int m = 0; m < 3; ++m) {
        g[m] = sign[k][0] * f.g[a] * u[a][m] + sign[k][1] * f.g[b] * u[b][m] +
               sign[k][2] * f.g[q] * u[q][m];
        gradient[3 * k + m][w] = g[m];
      }
      const double laplacian = along[a] + along[b] + along[q] +
                               2.0 * (cross[k][0] * (sign[k][0] * sign[k][1]) * dot(u[a], u[b]) +
                                      cross[k][1] * (sign[k][0] * sign[k][2]) * dot(u[a], u[q]) +
                                      cross[k][2] * (sign[k][1] * sign[k][2]) * dot(u[b], u[q]));
      kinetic += kinetic_scale[k] * (laplacian + dot(g, g));
    }
    const double potential = inverse_r[0] - inverse_r[1] - inverse_r[2] - inverse_r[3] -
                             inverse_r[4] + inverse_r[nuclei];
    log_psi[w] = f.value;
    local_energy[w] = kinetic + e2 * potential;
    if constexpr (derivatives) {
      d_centre[w] = off * inverse_variance;
      d_spread[w] = (off * off) * inverse_variance / spread;
    }
  }
}

} // namespace

void H2QMC_ON_THIS_PATH(moving_nuclei_values)(const MovingNucleiConstants& c,
                                              const MovingNucleiColumns& out) {
  if (out.log_derivative[0])
    values<true>(c, out);
  else
    values<false>(c, out);
}
