// Built once for each vector path. Each loop takes its columns out of their
// struct first, so that no store in it can be taken to change them, and is
// marked ivdep: the columns do not overlap.
#include "walk/move_kernels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "simd/portable_math.h"
#include "walk/capped_drift.h"
#include "walk/unr_weight.h"
#include "walk/zsgma_weight.h"

namespace {

// Each coordinate is a pass of its own, so its t and sqrt(t) are constants inside the row loop.
// Only the proposed columns are written; the positions stand until accept selects.
void propose(const ProposalColumns& c) {
  for (std::size_t k = 0; k < c.coordinates; ++k) {
    const double *x = c.position[k], *v = c.drift[k], *g = c.gaussian[k];
    double* to = c.proposed[k];
    const double t = c.variance[k], s = c.deviation[k];
#pragma GCC ivdep
    for (std::size_t i = 0; i < c.rows; ++i)
      to[i] = x[i] + t * v[i] + s * g[i];
  }
}

// The drift of electrons about nuclei that move: each electron's cap
// about the nearer nucleus where it stands.
template <std::size_t electrons, std::size_t nuclei>
void capped_drift_moving(const DriftColumns& c) {
  // Columns go three to a particle, electrons first and then nuclei.
  constexpr std::size_t particles = electrons + nuclei;
  const double* x[3 * particles];
  const double* v[3 * electrons];
  double* to[3 * electrons];
  for (std::size_t k = 0; k < 3 * particles; ++k)
    x[k] = c.position[k];
  for (std::size_t k = 0; k < 3 * electrons; ++k) {
    v[k] = c.gradient[k];
    to[k] = c.drift[k];
  }
  double* const ratio = c.ratio;
  const double inverse_bohr = c.inverse_bohr, t = c.electron_variance;
  // The first columns of the first nucleus and of the last particle. With two electrons and two
  // nuclei they are 6 and 9; with one nucleus both are 6, so a and b are the same point and one
  // loop body serves both cases.
  constexpr std::size_t a0 = 3 * electrons, b0 = 3 * (particles - 1);
#pragma GCC ivdep
  for (std::size_t i = 0; i < c.rows; ++i) {
    const double a[3] = {x[a0][i], x[a0 + 1][i], x[a0 + 2][i]},
                 b[3] = {x[b0][i], x[b0 + 1][i], x[b0 + 2][i]};
    double speed_squared = 0, capped_squared = 0;
#pragma GCC unroll 2
    for (std::size_t e = 0; e < electrons; ++e) {
      const double r[3] = {x[3 * e][i], x[3 * e + 1][i], x[3 * e + 2][i]};
      const double u[3] = {v[3 * e][i], v[3 * e + 1][i], v[3 * e + 2][i]};
      const double factor = drift_cap::electron_factor(r, u, a, b, inverse_bohr, t);
      const double u2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
#pragma GCC unroll 3
      for (std::size_t k = 0; k < 3; ++k)
        to[3 * e + k][i] = factor * u[k];
      speed_squared += u2;
      capped_squared += factor * factor * u2;
    }
    const double capped = std::sqrt(capped_squared / speed_squared);
    // One ratio for all the electrons together: squared speeds 4 and 1 with factors 0.5 and 1 give
    // sqrt((1 + 1) / 5), about 0.63. Where no electron has a gradient, the quotient is 0/0 and the
    // selection puts 1 in its place, without a branch.
    ratio[i] = speed_squared > 0 ? capped : 1.0;
  }
  // The nuclei's columns are copied uncapped and do not enter the ratio.
  for (std::size_t k = 3 * electrons; k < c.coordinates; ++k)
    for (std::size_t i = 0; i < c.rows; ++i)
      c.drift[k][i] = c.gradient[k][i];
}

void capped_drift(const DriftColumns& c) {
  // Twelve coordinates with two electrons leave 2 nuclei, six leave 0. The subtraction is
  // unsigned, so electrons must not exceed coordinates / 3.
  const std::size_t nuclei = c.coordinates / 3 - c.electrons;
  if (nuclei > 0) {
    // Turns the run-time counts into template constants, which gives the particle loops fixed
    // lengths. A count other than 2 takes the instance for one.
    if (c.electrons == 2)
      (nuclei == 2 ? capped_drift_moving<2, 2> : capped_drift_moving<2, 1>)(c);
    else
      (nuclei == 2 ? capped_drift_moving<1, 2> : capped_drift_moving<1, 1>)(c);
    return;
  }
  // Without moving nuclei six columns are read whatever the electron count says, so a caller must
  // then have two electrons.
  const double* x[6];
  const double* v[6];
  double* to[6];
  for (std::size_t k = 0; k < 6; ++k) {
    x[k] = c.position[k];
    v[k] = c.gradient[k];
    to[k] = c.drift[k];
  }
  double* const ratio = c.ratio;
  const double h = c.half_distance, inverse_bohr = c.inverse_bohr, t = c.electron_variance;
#pragma GCC ivdep
  for (std::size_t i = 0; i < c.rows; ++i) {
    double speed_squared = 0, capped_squared = 0;
#pragma GCC unroll 2
    for (std::size_t e = 0; e < 2; ++e) {
      const double r[3] = {x[3 * e][i], x[3 * e + 1][i], x[3 * e + 2][i]};
      const double u[3] = {v[3 * e][i], v[3 * e + 1][i], v[3 * e + 2][i]};
      const double factor = drift_cap::electron_factor(r, u, h, inverse_bohr, t);
      const double u2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
#pragma GCC unroll 3
      for (std::size_t k = 0; k < 3; ++k)
        to[3 * e + k][i] = factor * u[k];
      speed_squared += u2;
      capped_squared += factor * factor * u2;
    }
    const double capped = std::sqrt(capped_squared / speed_squared);
    ratio[i] = speed_squared > 0 ? capped : 1.0;
  }
  // Beyond the electrons, v itself.
  for (std::size_t k = 6; k < c.coordinates; ++k)
    for (std::size_t i = 0; i < c.rows; ++i)
      c.drift[k][i] = c.gradient[k][i];
}

// One comparison covers both cases: an infinity exceeds the largest double, and a NaN compares
// false.
[[gnu::always_inline]] inline bool finite(double x) {
  return std::fabs(x) <= std::numeric_limits<double>::max();
}

// Each walker's move taken or left: to = accepted ? from : to, by bits,
// so that the store is not made conditional (which SSE2 could not vectorise).
void select(std::size_t rows, const double* accepted, double* to, const double* from) {
#pragma GCC ivdep
  for (std::size_t i = 0; i < rows; ++i) {
    const std::uint64_t keep = std::bit_cast<std::uint64_t>(to[i]);
    const std::uint64_t take = std::bit_cast<std::uint64_t>(from[i]);
    // Unsigned wrap-around makes 0 - 1 all ones and 0 - 0 all zeros. Under all ones the xor below
    // turns keep into take, under zeros it leaves keep, so every bit of the chosen value survives.
    const std::uint64_t mask = std::uint64_t(0) - std::uint64_t(accepted[i] != 0.0);
    to[i] = std::bit_cast<double>(keep ^ ((keep ^ take) & mask));
  }
}

// Coordinate k's part of the Green's functions' exponent,
// (|R' - R - t vbar|^2 - |R - R' - t vbar'|^2) / (2 t), and of the squared
// move, the first coordinate's starting the sums.
template <bool first>
void green_terms(const AcceptColumns& c, std::size_t k, double* exponent, double* squared) {
  const double *x = c.position[k], *y = c.proposed[k];
  // The drift follows the three scalar state columns, hence 3 + k.
  const double *v = c.state[3 + k], *w = c.next[3 + k];
  const double t = c.variance[k], h = c.half_inverse_variance[k], m = c.mass[k];
#pragma GCC ivdep
  for (std::size_t i = 0; i < c.rows; ++i) {
    const double step = y[i] - x[i];
    const double there = step - t * v[i];
    const double back = -step - t * w[i];
    // For t = 1, a step from 0 to 1 with drift 1 at the start and 0 at the end has there = 0 and
    // back = -1, so the term is -0.5: the way back is the less likely one.
    const double term = (there * there - back * back) * h, moved = m * (step * step);
    exponent[i] = first ? term : exponent[i] + term;
    squared[i] = first ? moved : squared[i] + moved;
  }
}

void accept(const AcceptColumns& c) {
  constexpr std::size_t log_psi = 0, local_energy = 1, ratio = 2;
  const std::size_t rows = c.rows;
  // The acceptance column first serves as scratch for the exponent; the loop over rows below reads
  // each sum before it writes the probability over it.
  double* const exponent = c.acceptance;
  double* const squared = c.proposed_squared;
  for (std::size_t k = 0; k < c.coordinates; ++k)
    if (k == 0)
      green_terms<true>(c, k, exponent, squared);
    else
      green_terms<false>(c, k, exponent, squared);
  const double *old_log = c.state[log_psi], *new_log = c.next[log_psi];
  const double *old_e = c.state[local_energy], *new_e = c.next[local_energy];
  const double *old_r = c.state[ratio], *new_r = c.next[ratio];
  const double* u = c.uniform;
  double *acceptance = c.acceptance, *old_energy = c.old_energy, *old_ratio = c.old_ratio;
  double *new_energy = c.new_energy, *new_ratio = c.new_ratio;
  double *nonfinite = c.nonfinite, *accepted = c.accepted;
#pragma GCC ivdep
  for (std::size_t i = 0; i < rows; ++i) {
    // A plain & evaluates both tests and so adds no branch to the loop.
    const bool ok = finite(new_e[i]) & finite(new_log[i]);
    const double q = portable::exp(2.0 * (new_log[i] - old_log[i]) + exponent[i]);
    // The Metropolis rule: q = 0.4 stays 0.4 and q = 1.7 becomes 1. A proposal that is not finite
    // gets 0 whatever q came out as.
    const double p = ok ? (q < 1.0 ? q : 1.0) : 0.0;
    acceptance[i] = p;
    squared[i] = ok ? squared[i] : 0.0;
    old_energy[i] = old_e[i];
    old_ratio[i] = old_r[i];
    // The old values stand in for those of a proposal that is not finite. Zero acceptance alone
    // would not keep a NaN out of weights_of, since 0 times NaN is still NaN.
    new_energy[i] = ok ? new_e[i] : old_e[i];
    new_ratio[i] = ok ? new_r[i] : old_r[i];
    nonfinite[i] = ok ? 0.0 : 1.0;
    // The strict comparison refuses p = 0 even when u is 0, and takes p = 1 for any u below 1.
    accepted[i] = u[i] < p ? 1.0 : 0.0;
  }
  // Runs only after the loop above, which needs the old state. Position and state follow the same
  // flags, so a walker's state remains that of its position.
  for (std::size_t k = 0; k < c.coordinates; ++k)
    select(rows, accepted, c.position[k], c.proposed[k]);
  for (std::size_t s = 0; s < c.state_columns; ++s)
    select(rows, accepted, c.state[s], c.next[s]);
}

// The weights as WeightFactor gives them, one loop a form.
template <bool zsgma> void weights_of(const WeightColumns& c) {
  const double *p = c.acceptance, *old_e = c.old_energy, *old_r = c.old_ratio;
  const double *new_e = c.new_energy, *new_r = c.new_ratio;
  double *weight = c.weight, *expected = c.expected_energy;
  const double reference = c.reference, cutoff = c.cutoff, tau = c.effective_time_step;
#pragma GCC ivdep
  for (std::size_t i = 0; i < c.rows; ++i) {
    // The form is a template constant, so the choice costs nothing per row. Only UNR's distance
    // uses the drift ratio.
    const double old_distance = zsgma ? zsgma_distance(reference, old_e[i], cutoff)
                                      : unr_distance(reference, old_e[i], old_r[i]);
    const double new_distance = zsgma ? zsgma_distance(reference, new_e[i], cutoff)
                                      : unr_distance(reference, new_e[i], new_r[i]);
    // Distances 0.4 and 0.2 with p = 0.5 average to 0.5 (0.4 + 0.1 + 0.2) = 0.35. At p = 0 the
    // result is the old distance alone.
    weight[i] = portable::exp(tau * mean_cut_distance(old_distance, new_distance, p[i]));
    expected[i] = p[i] * new_e[i] + (1.0 - p[i]) * old_e[i];
  }
}

void weights(const WeightColumns& c) {
  if (c.cutoff > 0)
    weights_of<true>(c);
  else
    weights_of<false>(c);
}

} // namespace

// The initialisers follow the field order of MoveKernels. The functions have internal linkage, so
// these pointers are how the other units reach this path's build.
MoveKernels H2QMC_ON_THIS_PATH(move_kernels)() {
  return {propose, capped_drift, accept, weights};
}
