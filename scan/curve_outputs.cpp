#include "scan/curve_outputs.h"

#include "curve/curve_report.h"
#include "reference/literature_units.h"
#include "scan/curve_says.h"
#include "scan/interrupt.h"
#include "scan/standard_output.h"

namespace {

// The DMC points the analysis takes that are marked !.
std::size_t untrusted_samples(std::span<const CurvePoint> rows) {
  std::size_t untrusted = 0;
  for (const CurvePoint& p : rows)
    if (analysed(p) && !p.trusted())
      ++untrusted;
  return untrusted;
}

} // namespace

CurveOutcome report_curve(std::span<const CurvePoint> rows, int threads, ScanOutputs& outputs) {
  CurveOutcome outcome;
  const std::vector<CurveSample> samples = dmc_samples(rows);
  // curve_report judges the points itself: why not is asked again only
  // where it gives none, since judging the grid is an analysis.
  std::optional<std::string> why;
  const std::optional<CurveReport> report =
      curve_report(samples, threads, outputs.molecule(), &stop_requested());
  if (stop_requested().load()) {
    outcome.cancelled = true;
    return outcome;
  }
  if (!report) {
    const std::optional<AnalysisRefusal> refusal = analysis_refusal(samples);
    why = refusal ? refusal->why
                  : "the fitted curve holds no level, or far too many for two hydrogen atoms";
  }
  if (report) {
    print(curve_says_text(*report, samples.size(), untrusted_samples(rows)));
    outcome.marked = marked_quantities(*report);
  } else {
    print(no_analysis_text(*why));
  }
  if (outputs.wants_analysis())
    outcome.written =
        report ? outputs.write_analysis(analysis_csv_text(*report)) : outputs.refuse_analysis(*why);
  return outcome;
}

std::optional<std::string> analysis_refused(const ScanOptions& o) {
  if (o.analysis.empty())
    return std::nullopt;
  std::vector<double> distances;
  for (double d : o.distances)
    distances.push_back(d / codata_bohr_angstrom);
  if (const std::optional<AnalysisRefusal> refusal = grid_refusal(distances))
    return "--analysis cannot be made of these distances: " + refusal->why;
  return std::nullopt;
}
