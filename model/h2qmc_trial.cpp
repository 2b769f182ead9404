/*
 * Evaluates a one-parameter, two-electron trial function walker by walker through the
 * single-precision wavefn routines. For each walker the radial values come first, because the
 * drift and the local energy are both computed from them. Evaluation leaves the object unchanged;
 * another beta means another object, made by with_parameters.
 */
#include "model/h2qmc_trial.h"

#include <cmath>

#include "simd/portable_math.h"
#include "wavefn/drift.h"
#include "wavefn/elocal.h"
#include "wavefn/geometry.h"
#include "wavefn/radial.h"

namespace {

const TrialParameter beta_parameter{"beta_per_A", "beta", "1/Å"};

} // namespace

// The negated comparison also rejects NaN, for which beta >= 0 is false.
H2qmcTrial::H2qmcTrial(const Molecule& molecule, float beta)
    : molecule_(molecule), parameters_(::trial_parameters(float(molecule.distance), beta)) {
  // Below 0 the correlation factor has a pole at r12 = -1/beta.
  if (!(beta >= 0) || !std::isfinite(beta))
    throw InvalidTrialParameters("beta must be a finite number of at least 0 per Angstrom");
}

void H2qmcTrial::evaluate(const WalkerBatch& positions, TrialValues& values,
                          Columns* log_derivatives) const {
  if (positions.particles() != 2)
    throw std::invalid_argument("h2qmc's trial function takes walkers of two electrons");
  values.reshape(2, positions.size());
  if (log_derivatives)
    log_derivatives->reshape(1, positions.size());
  for (std::size_t w = 0; w < positions.size(); ++w) {
    Walker position;
    // Electron c / 3, axis c % 3: c = 4 is the second electron's y.
    for (std::size_t c = 0; c < 6; ++c)
      position[c] = float(positions.coordinate(c / 3, c % 3)[w]);
    const RadialValues radial = radial_values(parameters_, position);
    Walker gradient;
    // vdfac 1: the drift routine then gives grad ln psi itself.
    drift(parameters_, 1.0f, radial, gradient);
    // Widening the first factor makes the whole product double: 1e-30 * 1e-30 would underflow to 0
    // in float, and its logarithm would be -infinity.
    values.log_psi()[w] = portable::log(double(radial.psi1) * radial.psi2 * radial.f12);
    values.local_energy()[w] = elocal(parameters_, radial);
    for (std::size_t c = 0; c < 6; ++c)
      values.gradient(c / 3, c % 3)[w] = gradient[c];
    if (log_derivatives) {
      // ln fee = r / ((beta r + 1) alpha), so d/dbeta = -r^2 / ((beta r + 1)^2 alpha).
      const double r = radii(position, parameters_.shalf).r12;
      // At least 1, as beta and r are not negative. With beta = 1, r = 1 and alpha = 2, t is 2 and
      // the derivative -1 / (4 * 2) = -0.125.
      const double t = double(parameters_.beta) * r + 1.0;
      (*log_derivatives)[0][w] = -r * r / (t * t * parameters_.alpha);
    }
  }
  values.columns().fill_padding();
  if (log_derivatives)
    log_derivatives->fill_padding();
}

// The span views a namespace-scope constant, so it outlives the object.
std::span<const TrialParameter> H2qmcTrial::parameter_names() const {
  return {&beta_parameter, 1};
}

std::unique_ptr<TrialWaveFunction> H2qmcTrial::with_parameters(std::span<const double> p) const {
  if (p.size() != 1)
    throw InvalidTrialParameters("the h2qmc trial function takes one parameter, beta");
  // Beta is rounded to float here, so parameters() may differ slightly from p[0]; the constructor
  // checks its range.
  return std::make_unique<H2qmcTrial>(molecule_, float(p[0]));
}
