// The table of the curve's constants: each value to the decimals its error
// needs, a count of levels as the whole number it is, and the title's
// count of points marked !.
#include "scan/curve_says.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Quantity quantity(const char* name, const char* unit, double value, double error, double fit_error,
                  double exact) {
  Quantity q;
  q.name = name;
  q.unit = unit;
  q.value = value;
  q.error = error;
  q.fit_error = fit_error;
  q.exact = exact;
  return q;
}

CurveReport report_of(std::vector<Quantity> quantities) {
  CurveReport r;
  r.molecule = "D2";
  r.resamples = 200;
  r.quantities = std::move(quantities);
  return r;
}

TEST(CurveSays, ShowsEachValueToItsErrorsDigitsAndCountsWhole) {
  const std::string text =
      curve_says_text(report_of({quantity("R_e", "bohr", 1.401234, 0.000681, -0.00013, 1.40108),
                                 quantity("D_0", "cm^-1", 36753.91, 13.04, 0.52, 36746.16),
                                 quantity("levels", "", 22, 0.071, 0, 22)}),
                      14, 3);
  for (const char* part : {"(DMC, 14 points, 3 of them marked ! in the table;",
                           "1.40123 \u00b1 0.00068", "36753.9 \u00b1 13.0", "22 \u00b1 0.071"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

} // namespace
