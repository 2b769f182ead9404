#include "curve/curve_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "curve/bootstrap.h"
#include "curve/curve_csv.h"
#include "curve/jobs_on_threads.h"
#include "reference/exact_curve.h"
#include "stats/running_moments.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();
// The exact energies, on the user's grid, fitted as if exact: interpolated.
constexpr double exact_error = 1e-9; //!< [hartree]
// A constant that fewer resamples gave rests on the few that did.
constexpr double least_share_of_resamples = 0.9;
// The fit's own error is said beside the bootstrap's; beyond a third of it
// (a tenth of the variance) it is no longer small.
constexpr double most_fit_share = 1.0 / 3;
// The well up to its zero-point level and past it, where the steps between
// the points matter most [bohr].
constexpr double well_from = 1.0, well_to = 2.0;

using Pick = std::function<double(const CurveConstants&)>;

struct Named {
  std::string name, unit;
  Pick pick;
};

double g_at(const CurveConstants& c, std::size_t v) {
  return v <= c.g.size() ? c.g[v - 1] : none;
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

// The sample standard deviation of the values.
double spread(const std::vector<double>& values) {
  RunningMoments moments;
  for (double x : values)
    moments.add(x);
  return std::sqrt(moments.variance());
}

std::string number(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The exact curve as the analysis takes it: its points from the table's
// first to its last, the long-range tail beyond.
class ExactPotential final : public PotentialCurve {
public:
  double energy(double distance) const override {
    return *h2_exact_curve().energy_hartree(std::max(distance, first()));
  }
  double first() const override { return h2_exact_curve().shortest(); }
  double last() const override { return h2_exact_curve().table_end(); }
};

// The exact curve at the samples' distances with their errors, those
// below the table left out.
std::vector<CurveSample> exact_at(std::span<const CurveSample> samples, bool with_errors) {
  std::vector<CurveSample> exact;
  for (const CurveSample& s : samples)
    if (const std::optional<double> e = h2_exact_curve().energy_hartree(s.distance))
      exact.push_back({s.distance, *e, with_errors ? s.error : exact_error});
  return exact;
}

std::string bohr(double distance) {
  return number("%.3g bohr", distance);
}

// The marks of a quantity, from what the bootstrap and the fit's own error say.
void judge(Quantity& q, int drawn) {
  std::vector<std::string> why;
  if (q.resamples > 1 && !std::isfinite(q.error)) {
    q.meaningless = true;
    why.push_back("its bootstrap spread is not finite");
  }
  if (q.resamples < least_share_of_resamples * drawn)
    why.push_back("from " + std::to_string(q.resamples) + " of " + std::to_string(drawn) +
                  " resamples alone");
  if (!std::isfinite(q.fit_error))
    why.push_back("the exact curve on this grid gives none: the fit's own error unknown");
  if (!why.empty())
    q.mark = ConstantMark::untrusted;
  else if (std::isfinite(q.error) && std::fabs(q.fit_error) > most_fit_share * q.error) {
    q.mark = ConstantMark::fit_dominated;
    why.push_back("the fit's own error exceeds a third of the bootstrap's: σ, the two "
                  "together, is its error");
  }
  for (std::size_t i = 0; i < why.size(); ++i)
    q.why += (i ? "; " : "") + why[i];
}

// The other minima that stand out of the points' noise: the barrier between
// one and the lowest higher than both by twice the nearest point's error.
std::vector<std::string> minima_notes(const CurveConstants& c,
                                      std::span<const CurveSample> samples) {
  std::vector<std::string> notes;
  for (const OtherMinimum& m : c.other_minima) {
    const auto nearest = std::min_element(
        samples.begin(), samples.end(), [&](const CurveSample& a, const CurveSample& b) {
          return std::fabs(a.distance - m.distance) < std::fabs(b.distance - m.distance);
        });
    if (m.barrier - m.energy > 2 * nearest->error)
      notes.push_back("the curve has a second minimum at " + bohr(m.distance) + ", " +
                      number("%.1f", (m.energy - c.e_min) * wavenumber_per_hartree) +
                      " cm^-1 above the lowest: the constants are those of the lowest");
  }
  return notes;
}

// The points whose errors dwarf the others', which the fit weighs but
// does not pass through.
std::vector<std::string> dwarfing_notes(std::span<const CurveSample> samples) {
  std::vector<std::string> notes;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    const double ratio = error_over_neighbours(samples, i);
    if (ratio > dwarfing_ratio)
      notes.push_back("the point at " + bohr(samples[i].distance) + " has an error " +
                      number("%.0f", ratio) +
                      " times its neighbours': the fit weighs it so, and does not pass "
                      "through it");
  }
  return notes;
}

} // namespace

char constant_mark_symbol(ConstantMark mark) {
  return mark == ConstantMark::untrusted ? '!' : mark == ConstantMark::fit_dominated ? '*' : ' ';
}

double Quantity::combined_error() const {
  const double fit = std::isfinite(fit_error) ? fit_error : 0;
  return std::sqrt(error * error + fit * fit);
}

bool analysed(const CurvePoint& p) {
  return p.method == CurveMethod::dmc && !p.failed && std::isfinite(p.energy) && p.error > 0;
}

std::vector<CurveSample> dmc_samples(std::span<const CurvePoint> points) {
  std::vector<CurveSample> samples;
  for (const CurvePoint& p : points)
    if (analysed(p))
      samples.push_back({p.distance_bohr(), p.energy, p.error});
  // A file may hold its points in any order.
  std::sort(samples.begin(), samples.end(),
            [](const CurveSample& a, const CurveSample& b) { return a.distance < b.distance; });
  return samples;
}

std::optional<AnalysisRefusal> grid_refusal(std::span<const double> distances) {
  std::vector<CurveSample> exact;
  for (double r : distances)
    if (const std::optional<double> e = h2_exact_curve().energy_hartree(r))
      exact.push_back({r, *e, exact_error});
  const std::string around = "the analysis needs 4 about the minimum (near 1.40 bohr), one at "
                             "least on each side";
  const double first = distances.empty() ? 0.0 : distances.front();
  if (exact.size() < 4)
    return AnalysisRefusal{std::to_string(exact.size()) + " distances from 0.2 bohr on: " + around,
                           first};
  if (!spans_minimum(exact)) {
    const bool below = exact.back().energy < exact.front().energy;
    const double at = below ? exact.back().distance : exact.front().distance;
    return AnalysisRefusal{
        std::string("the distances ") +
            (below ? "stop short of the minimum, at " : "begin beyond the minimum, at ") +
            bohr(at) + ": " + around,
        at};
  }
  double widest = 0, from = first;
  for (std::size_t i = 1; i < distances.size(); ++i)
    if (distances[i] > well_from && distances[i - 1] < well_to &&
        distances[i] - distances[i - 1] > widest) {
      widest = distances[i] - distances[i - 1];
      from = distances[i - 1];
    }
  if (widest > most_step_about_minimum)
    return AnalysisRefusal{"a step of " + bohr(widest) + " from " + bohr(from) +
                               " about the minimum, more than " + bohr(most_step_about_minimum) +
                               ": too coarse a grid for the curve's constants",
                           from};
  if (!analyse_samples(exact, h2().reduced_mass()))
    return AnalysisRefusal{"the exact curve on these distances gives no analysis: too coarse a "
                           "grid for the curve's constants",
                           first};
  return std::nullopt;
}

namespace {

std::vector<double> distances_of(std::span<const CurveSample> samples) {
  std::vector<double> distances;
  for (const CurveSample& s : samples)
    distances.push_back(s.distance);
  return distances;
}

// Why the points cannot give the constants, before their grid is judged
// (an analysis of the exact curve on it).
std::optional<AnalysisRefusal> points_refusal(std::span<const CurveSample> samples) {
  if (samples.empty())
    return AnalysisRefusal{
        "no DMC points with errors: the analysis takes DMC's (VMC's curve is the trial "
        "function's, not the molecule's)",
        0.0};
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (!(samples[i].distance > samples[i - 1].distance))
      return AnalysisRefusal{"two DMC points at " + bohr(samples[i].distance) +
                                 ": the analysis takes one a distance (an extrapolation's time "
                                 "steps stand with their line to 0, dmc0)",
                             samples[i].distance};
  if (samples.size() < 4)
    return AnalysisRefusal{std::to_string(samples.size()) +
                               (samples.size() == 1 ? " DMC point" : " DMC points") +
                               " with errors: the analysis needs 4 about the minimum, "
                               "one at least on each side",
                           samples.empty() ? 0.0 : samples.front().distance};
  const auto lowest = std::min_element(
      samples.begin(), samples.end(),
      [](const CurveSample& a, const CurveSample& b) { return a.energy < b.energy; });
  if (!spans_minimum(samples))
    return AnalysisRefusal{"the lowest DMC point is the " +
                               std::string(lowest == samples.begin() ? "first" : "last") + ", at " +
                               bohr(lowest->distance) +
                               ": the points do not span the minimum (the analysis needs 4 about "
                               "it, one at least on each side)",
                           lowest->distance};
  for (const CurveSample& s : samples)
    if (!weighable(s))
      return AnalysisRefusal{"the error at " + bohr(s.distance) + " (" + number("%.3g", s.error) +
                                 " hartree) is beyond what the fit can weigh",
                             s.distance};
  return std::nullopt;
}

} // namespace

std::optional<AnalysisRefusal> analysis_refusal(std::span<const CurveSample> samples) {
  if (std::optional<AnalysisRefusal> refusal = points_refusal(samples))
    return refusal;
  return grid_refusal(distances_of(samples));
}

const CurveConstants& exact_constants(const Isotopologue& molecule) {
  // Each molecule's once, when first asked for: a run analyses one.
  static const std::vector<Isotopologue> all(isotopologues().begin(), isotopologues().end());
  static std::vector<std::once_flag> found(all.size());
  static std::vector<CurveConstants> constants(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == molecule.name) {
      std::call_once(found[i], [&] {
        constants[i] = *analyse_curve(ExactPotential{}, all[i].reduced_mass());
      });
      return constants[i];
    }
  throw std::invalid_argument("exact_constants: not one of the isotopologues");
}

std::optional<CurveReport> curve_report(std::span<const CurveSample> samples, int threads,
                                        const Isotopologue& molecule,
                                        const std::atomic<bool>* cancel) {
  if (points_refusal(samples))
    return std::nullopt;
  if (!isotopologue(molecule.name))
    throw std::invalid_argument("curve_report: not one of the isotopologues");
  const double mass = molecule.reduced_mass();
  const std::vector<CurveSample> exact_samples = exact_at(samples, true);
  // The grid judged, the points' own analysis, the exact curve's on the
  // same grid and the exact curve's own, on the threads beside the
  // resamples and first; the resamples are left once the grid is refused
  // or the points give no analysis.
  std::optional<AnalysisRefusal> refused;
  std::optional<CurveConstants> constants, on_grid;
  std::atomic<bool> leave{false};
  std::vector<std::optional<CurveConstants>> analyses(bootstrap_resamples);
  constexpr std::size_t beside = 4;
  run_jobs_on_threads(
      beside + analyses.size(), threads,
      [&](std::size_t job) {
        if (job == 0) {
          refused = grid_refusal(distances_of(samples));
          if (refused)
            leave = true;
        } else if (job == 1) {
          exact_constants(molecule);
        } else if (job == 2) {
          constants = analyse_samples(samples, mass);
          if (!constants)
            leave = true;
        } else if (job == 3) {
          on_grid = analyse_samples(exact_samples, mass);
        } else if (!leave.load()) {
          const auto k = std::uint32_t(job - beside);
          analyses[k] = resample_analysis(samples, bootstrap_seed, k, mass);
        }
      },
      cancel);
  if (refused || !constants || (cancel != nullptr && cancel->load()))
    return std::nullopt;
  CurveReport report;
  report.molecule = molecule.name;
  report.reduced_mass = mass;
  report.constants = *constants;
  report.resamples = bootstrap_resamples;
  if (exact_samples.size() < samples.size())
    report.notes.push_back("the fit's own error measured without the " +
                           std::to_string(samples.size() - exact_samples.size()) +
                           " points below 0.2 bohr, where the exact curve has none");
  const CurveConstants& exact = exact_constants(molecule);
  for (const Named& q : quantities_of(*constants)) {
    std::vector<double> drawn;
    for (const std::optional<CurveConstants>& a : analyses)
      if (a && std::isfinite(q.pick(*a)))
        drawn.push_back(q.pick(*a));
    Quantity quantity;
    quantity.name = q.name;
    quantity.unit = q.unit;
    quantity.value = q.pick(*constants);
    quantity.error = spread(drawn);
    quantity.fit_error = on_grid ? q.pick(*on_grid) - q.pick(exact) : none;
    quantity.exact = q.pick(exact);
    quantity.resamples = int(drawn.size());
    judge(quantity, bootstrap_resamples);
    report.quantities.push_back(std::move(quantity));
  }
  for (const std::optional<CurveConstants>& a : analyses)
    report.failed += !a;
  for (std::string& note : minima_notes(*constants, samples))
    report.notes.push_back(std::move(note));
  for (std::string& note : dwarfing_notes(samples))
    report.notes.push_back(std::move(note));
  return report;
}

std::string marked_quantities(const CurveReport& report) {
  std::string names;
  for (const Quantity& q : report.quantities)
    if (q.mark == ConstantMark::untrusted)
      names += (names.empty() ? "" : ", ") + q.name;
  return names;
}

std::string analysis_csv_text(const CurveReport& report) {
  std::string text = std::string(analysis_header) + "\n";
  for (const Quantity& q : report.quantities) {
    const bool shown = !q.meaningless;
    std::string why = q.why;
    if (why.find_first_of(",\"") != std::string::npos)
      why = "\"" + why + "\"";
    text += q.name + "," + (shown ? csv_number(q.value) : "") + "," +
            (shown ? csv_number(q.error) : "") + "," + csv_number(q.fit_error) + "," +
            csv_number(q.exact) + "," + q.unit + "," + std::to_string(q.resamples) + "," +
            (q.mark == ConstantMark::none ? "" : std::string(1, constant_mark_symbol(q.mark))) +
            "," + why + "\n";
  }
  return text + "reduced_mass," + csv_number(report.reduced_mass) + ",0,0," +
         csv_number(report.reduced_mass) + ",m_e," + std::to_string(report.resamples) + ",,\n";
}
