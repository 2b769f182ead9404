// How the command ends: a signal first, then a failure, then results that
// cannot be trusted, which are named by method and distance.
#include "scan/exit_status.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

CurvePoint row(double distance, CurveMethod method, bool trusted) {
  CurvePoint r;
  r.distance = distance;
  r.method = method;
  r.mark = trusted ? TrustMark::none : TrustMark::untrusted;
  return r;
}

TEST(ExitStatus, SignalThenFailureThenUntrustedRows) {
  const std::vector<CurvePoint> trusted{row(0.74, CurveMethod::vmc, true),
                                        row(0.74, CurveMethod::dmc, true)};
  const std::vector<CurvePoint> untrusted{
      row(0.6, CurveMethod::dmc, false), row(0.74, CurveMethod::vmc, true),
      row(2.6, CurveMethod::vmc, false), row(3.0, CurveMethod::dmc, false)};
  EXPECT_EQ(exit_status(0, false, trusted), 0);
  EXPECT_EQ(exit_status(0, false, untrusted), status_untrusted);
  EXPECT_EQ(exit_status(0, true, untrusted), status_error);
  EXPECT_EQ(exit_status(SIGTERM, true, untrusted), 143);
  EXPECT_EQ(exit_status(SIGHUP, false, {}), 129);
  EXPECT_EQ(untrusted_rows(trusted), "");
  EXPECT_EQ(untrusted_rows(untrusted), "VMC at 2.60 \u00c5; DMC at 0.60, 3.00 \u00c5");
  // Distances that two decimals print alike are told apart, here and in the table.
  const std::vector<CurvePoint> close{row(0.74, CurveMethod::dmc, false),
                                      row(0.740001, CurveMethod::dmc, false)};
  EXPECT_EQ(untrusted_rows(close), "DMC at 0.740000, 0.740001 \u00c5");
}

} // namespace
