#include "curve/curve_point.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "reference/literature_units.h"

const char* method_text(CurveMethod method) {
  switch (method) {
  case CurveMethod::vmc:
    return "vmc";
  case CurveMethod::dmc:
    return "dmc";
  case CurveMethod::dmc0:
    return "dmc0";
  }
  return "";
}

std::optional<CurveMethod> method_named(std::string_view text) {
  for (CurveMethod method : {CurveMethod::vmc, CurveMethod::dmc, CurveMethod::dmc0})
    if (text == method_text(method))
      return method;
  return std::nullopt;
}

char mark_symbol(TrustMark mark) {
  return mark == TrustMark::untrusted ? '!' : mark == TrustMark::target_missed ? '*' : ' ';
}

double CurvePoint::distance_bohr() const {
  return distance / codata_bohr_angstrom;
}

std::vector<CurvePoint> best_points(std::span<const CurvePoint> points) {
  std::set<double> extrapolated;
  for (const CurvePoint& p : points)
    if (p.method == CurveMethod::dmc0)
      extrapolated.insert(p.distance);
  std::vector<CurvePoint> best;
  for (const CurvePoint& p : points) {
    if (p.method == CurveMethod::vmc ||
        (p.method == CurveMethod::dmc && !extrapolated.count(p.distance)))
      best.push_back(p);
    else if (p.method == CurveMethod::dmc0) {
      best.push_back(p);
      best.back().method = CurveMethod::dmc;
    }
  }
  return best;
}

std::optional<double> deviation_in_sigma(const CurvePoint& p) {
  if (p.failed || !std::isfinite(p.exact) || !(p.error > 0))
    return std::nullopt;
  return (p.energy - p.exact) / p.error;
}
