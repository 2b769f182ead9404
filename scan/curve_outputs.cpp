#include "scan/curve_outputs.h"

#include "curve/curve_report.h"
#include "scan/curve_says.h"
#include "scan/standard_output.h"

bool report_curve(std::span<const CurvePoint> rows, int threads, ScanOutputs& outputs) {
  const std::vector<CurveSample> samples = dmc_samples(rows);
  const std::optional<CurveReport> report = curve_report(samples, threads, outputs.molecule());
  if (report) {
    print(curve_says_text(*report, samples.size()));
  }
  if (!outputs.wants_analysis())
    return true;
  if (!report)
    return outputs.refuse_analysis("the DMC points do not span the minimum (it needs 4 around "
                                   "it, one at least on each side)");
  return outputs.write_analysis(analysis_csv_text(*report));
}
