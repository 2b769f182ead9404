#include "bench/baseline.h"

#include <cmath>

#include "run/params.h"
#include "sampling/walk.h"
#include "wavefn/geometry.h"

namespace baseline {

// The radial functions as their formulas read, each derivative calling chi
// or fee (and the lower derivatives) anew. Same roundings as wavefn/, so
// the same floats; only the count of exponentials differs.
namespace {

float chi(float r) { return float(std::exp(-(double(r) / pcalc.aorb))); }
float fdchi(float r) { return float(-(double(chi(r)) / pcalc.aorb)); }
float sdchi(float r) { return float(double(chi(r)) / pcalc.aorb / pcalc.aorb); }
float lapchi(float r) { return float(2.0 * fdchi(r) / r + sdchi(r)); }

float fee(float r) {
  return float(std::exp(double(r) / ((double(pparam.beta) * r + 1.0) * const_.alpha)));
}

float fee_t(float r) {
  const float beta_r = float(double(pparam.beta) * r);
  return float(double(beta_r) + 1.0);
}

float fdfee(float r) {
  const float t = fee_t(r);
  return float(double(fee(r)) / ((double(t) * t) * const_.alpha));
}

float sdfee(float r) {
  const float t = fee_t(r);
  const float fd = fdfee(r);
  return float(double(fd) * fd / fee(r) -
               2.0 * pparam.beta * fee(r) / const_.alpha / ((double(t) * t) * t));
}

float lapfee(float r) { return float(2.0 * fdfee(r) / r + sdfee(r)); }

} // namespace

float DefiningStream::rannos() {
  const double p = seed * 16807.0;
  seed = p - 2147483647.0 * std::trunc(p / 2147483647.0);
  return float(seed / 2147483711.0);
}

float DefiningStream::gauss() {
  float s = 0.0f;
  for (int i = 0; i < 12; ++i)
    s = float(double(rannos()) + s);
  return float(double(s) - 6.0);
}

void DefiningStream::gauss(std::span<float, 6> out) {
  for (float& g : out)
    g = gauss();
}

float FromScratch::phi(const Walker& walker) const {
  const Radii d = radii(walker);
  return float(((double(chi(d.r1l)) + chi(d.r1r)) * (double(chi(d.r2l)) + chi(d.r2r))) *
               fee(d.r12));
}

void FromScratch::drift(const Walker& walker, Walker& v) const {
  const auto [x1, x2, y1, y2, z1, z2, r1l, r2l, r1r, r2r, r12] = radii(walker);
  const double vdfac = pcalc.vdfac;
  const double shalf = pcalc.shalf;
  const float psi1 = float(double(chi(r1l)) + chi(r1r));
  const float psi2 = float(double(chi(r2l)) + chi(r2r));
  const float f12 = fee(r12);

  const float sum1 =
      float(((double(fdchi(r1l)) / r1l + double(fdchi(r1r)) / r1r) * vdfac) / psi1);
  const float dif1 =
      float(((double(fdchi(r1l)) / r1l - double(fdchi(r1r)) / r1r) * vdfac) / psi1);
  const float vcorr = float(((double(fdfee(r12)) * vdfac) / f12) / r12);
  v[0] = float(double(sum1) * x1 + (double(x1) - x2) * vcorr);
  v[1] = float(double(sum1) * y1 + (double(y1) - y2) * vcorr);
  v[2] = float((double(sum1) * z1 + (double(z1) - z2) * vcorr) + dif1 * shalf);

  const float sum2 =
      float(((double(fdchi(r2l)) / r2l + double(fdchi(r2r)) / r2r) * vdfac) / psi2);
  const float dif2 =
      float(((double(fdchi(r2l)) / r2l - double(fdchi(r2r)) / r2r) * vdfac) / psi2);
  v[3] = float(double(sum2) * x2 - (double(x1) - x2) * vcorr);
  v[4] = float(double(sum2) * y2 - (double(y1) - y2) * vcorr);
  v[5] = float((double(sum2) * z2 - (double(z1) - z2) * vcorr) + dif2 * shalf);
}

float FromScratch::elocal(const Walker& walker) const {
  const auto [x1, x2, y1, y2, z1, z2, r1l, r2l, r1r, r2r, r12] = radii(walker);
  const double sprot = pparam.sprot;
  const float dot0 =
      float(((double(x1) - x2) * x1 + (double(y1) - y2) * y1) + (double(z1) - z2) * z1);
  const float zsh = float(((double(z1) - z2) * sprot) / 2.0);
  const float dot1l = float(double(dot0) + zsh);
  const float dot1r = float(double(dot0) - zsh);
  const float dot2l = float(double(dot1l) - double(r12) * r12);
  const float dot2r = float(double(dot1r) - double(r12) * r12);
  const float cos1l = float(double(dot1l) / r12 / r1l);
  const float cos2l = float(double(dot2l) / r12 / r2l);
  const float cos1r = float(double(dot1r) / r12 / r1r);
  const float cos2r = float(double(dot2r) / r12 / r2r);

  const float psi1 = float(double(chi(r1l)) + chi(r1r));
  const float psi2 = float(double(chi(r2l)) + chi(r2r));
  const float f12 = fee(r12);
  const float tfee = float(2.0 * lapfee(r12) / f12);
  const float tchi1 = float((double(lapchi(r1l)) + lapchi(r1r)) / psi1);
  const float tchi2 = float((double(lapchi(r2l)) + lapchi(r2r)) / psi2);
  const float grad1 = float((double(fdchi(r1l)) * cos1l + double(fdchi(r1r)) * cos1r) / psi1);
  const float grad2 = float((double(fdchi(r2l)) * cos2l + double(fdchi(r2r)) * cos2r) / psi2);
  const float tcross = float(((2.0 * fdfee(r12)) * (double(grad1) - grad2)) / f12);

  const float ekin = float(-((((double(tfee) + tchi1) + tchi2) + tcross) * const_.hbm) / 2.0);
  const float epot = float(
      -((((1.0 / r1l + 1.0 / r1r) + 1.0 / r2l) + 1.0 / r2r) - 1.0 / r12) * const_.e2);
  return float((double(ekin) + epot) + const_.e2 / sprot);
}

void intens(std::span<Walker> config, std::span<float> weight, Walker& walker) {
  DefiningStream stream{nparam.dseed};
  walk::initial_ensemble(FromScratch{}, stream, config, weight, walker);
}

void tstep(std::span<Walker> config, std::span<float> weight, float& energy,
           std::span<float> xe1, std::span<float> ze1, std::span<float> xe2,
           std::span<float> ze2) {
  DefiningStream stream{nparam.dseed};
  walk::diffusion_step(walk::Anew<FromScratch>{}, stream, config, weight, energy, xe1, ze1,
                       xe2, ze2);
}

} // namespace baseline
