#include "qmc/walker_state.h"

#include "wavefn/drift.h"
#include "wavefn/elocal.h"
#include "wavefn/radial.h"

TrialPoint trial_point(const TrialParameters& p, const Walker& position) {
  const RadialValues values = radial_values(p, position);
  Walker gradient;
  // vdfac 1: the drift routine then gives grad ln psi itself.
  drift(p, 1.0f, values, gradient);
  TrialPoint point;
  point.psi = double(values.psi1) * values.psi2 * values.f12;
  point.elocal = elocal(p, values);
  for (int k = 0; k < 6; ++k)
    point.velocity[k] = gradient[k];
  return point;
}

WalkerState walker_state(const TrialParameters& p, const Walker& position, double diffusion_time) {
  const TrialPoint point = trial_point(p, position);
  const double bohr = double(p.hbm) / p.e2;
  return {position, point.psi, point.elocal,
          capped_drift(position, point.velocity, p.shalf, bohr, diffusion_time)};
}
