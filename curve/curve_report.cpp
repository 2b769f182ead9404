#include "curve/curve_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

#include "curve/bootstrap.h"
#include "curve/curve_csv.h"
#include "reference/exact_curve.h"
#include "stats/running_moments.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The table's energies are exact to far below any curve's scale.
constexpr double exact_error = 1e-9; //!< [hartree]

using Pick = std::function<double(const CurveConstants&)>;

struct Named {
  std::string name, unit;
  Pick pick;
};

double g_at(const CurveConstants& c, std::size_t v) {
  return v <= c.g.size() ? c.g[v - 1] : nan;
}

std::vector<Named> quantities_of(const CurveConstants& c) {
  std::vector<Named> named = {
      {"R_e", "bohr", [](const CurveConstants& k) { return k.r_e; }},
      {"D_e", "cm^-1", [](const CurveConstants& k) { return k.d_e; }},
      {"omega_e", "cm^-1", [](const CurveConstants& k) { return k.omega_e; }},
      {"omega_e_x_e", "cm^-1", [](const CurveConstants& k) { return k.omega_e_x_e; }},
      {"ZPE", "cm^-1", [](const CurveConstants& k) { return k.zpe; }},
      {"D_0", "cm^-1", [](const CurveConstants& k) { return k.d_0; }},
      {"levels", "", [](const CurveConstants& k) { return double(k.levels.size()); }},
  };
  for (std::size_t v = 1; v <= c.g.size(); ++v)
    named.push_back(
        {"G_" + std::to_string(v), "cm^-1", [v](const CurveConstants& k) { return g_at(k, v); }});
  return named;
}

// The sample standard deviation of the finite values.
double spread(const std::vector<double>& values) {
  RunningMoments moments;
  for (double x : values)
    if (std::isfinite(x))
      moments.add(x);
  return std::sqrt(moments.variance());
}

} // namespace

std::vector<CurveSample> dmc_samples(std::span<const CurvePoint> points) {
  std::vector<CurveSample> samples;
  for (const CurvePoint& p : points)
    if (p.method == CurveMethod::dmc && !p.failed && std::isfinite(p.energy) && p.error > 0)
      samples.push_back({p.distance_bohr(), p.energy, p.error});
  // A file may hold its points in any order.
  std::sort(samples.begin(), samples.end(),
            [](const CurveSample& a, const CurveSample& b) { return a.distance < b.distance; });
  return samples;
}

const CurveConstants& exact_constants(const Isotopologue& molecule) {
  static const std::vector<CurveConstants> constants = [] {
    std::vector<CurveSample> samples;
    for (const ExactPoint& p : wolniewicz_1993_table())
      samples.push_back({p.distance, p.energy, exact_error});
    const FittedCurve curve(samples);
    std::vector<CurveConstants> each;
    for (const Isotopologue& m : isotopologues())
      each.push_back(*analyse_curve(curve, m.reduced_mass()));
    return each;
  }();
  const auto all = isotopologues();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == molecule.name)
      return constants[i];
  throw std::invalid_argument("exact_constants: not one of the isotopologues");
}

std::optional<CurveReport> curve_report(std::span<const CurveSample> samples, int threads,
                                        const Isotopologue& molecule) {
  if (!spans_minimum(samples))
    return std::nullopt;
  const double mass = molecule.reduced_mass();
  const std::optional<CurveConstants> constants = analyse_curve(FittedCurve(samples), mass);
  if (!constants)
    return std::nullopt;
  CurveReport report;
  report.molecule = molecule.name;
  report.reduced_mass = mass;
  report.constants = *constants;
  report.resamples = bootstrap_resamples;
  const auto analyses =
      bootstrap_analyses(samples, bootstrap_resamples, bootstrap_seed, threads, mass);
  const CurveConstants& exact = exact_constants(molecule);
  for (const Named& q : quantities_of(*constants)) {
    std::vector<double> drawn;
    for (const std::optional<CurveConstants>& a : analyses)
      if (a)
        drawn.push_back(q.pick(*a));
    report.quantities.push_back({q.name, q.unit, q.pick(*constants), spread(drawn), q.pick(exact)});
  }
  for (const std::optional<CurveConstants>& a : analyses)
    report.failed += !a;
  return report;
}

std::string analysis_csv_text(const CurveReport& report) {
  std::string text = std::string(analysis_header) + "\n";
  for (const Quantity& q : report.quantities)
    text += q.name + "," + csv_number(q.value) + "," + csv_number(q.error) + "," +
            csv_number(q.exact) + "," + q.unit + "\n";
  return text + "reduced_mass," + csv_number(report.reduced_mass) + ",0," +
         csv_number(report.reduced_mass) + ",m_e\n";
}
