#include "wavefn/radial.h"

#include "wavefn/correlation.h"
#include "wavefn/orbital.h"

RadialValues radial_values(const Walker& walker) {
  RadialValues v;
  v.d = radii(walker);
  v.chi1l = chi(v.d.r1l);
  v.chi1r = chi(v.d.r1r);
  v.chi2l = chi(v.d.r2l);
  v.chi2r = chi(v.d.r2r);
  v.psi1 = float(double(v.chi1l) + v.chi1r);
  v.psi2 = float(double(v.chi2l) + v.chi2r);
  v.f12 = fee(v.d.r12);
  v.fdfee12 = fdfee_of(v.d.r12, v.f12);
  return v;
}
