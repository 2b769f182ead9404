// Numbers from text as the command line and the CSV file take them: the
// whole text, C's format, finite where a finite number is asked for, an
// overflow told from an underflow, a whole number's range said.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "io/number_text.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

struct RealCase {
  const char* text;
  std::optional<double> whole; //!< whole_real_number's; NaN for "nan"
  bool finite;                 //!< real_number gives it
};

TEST(NumberText, RealNumbersAreTheWholeText) {
  const RealCase cases[] = {
      {"0.5", 0.5, true},
      {"-31.9", -31.9, true},
      {"1e-3", 1e-3, true},
      {"0.5x", {}, false},
      {"", {}, false},
      {" 1", {}, false},
      {"+1", {}, false},
      {"0,5", {}, false},
      {"1e400", inf, false},
      {"-1e400", -inf, false},
      {"inf", inf, false},
      {"1e-400", {}, false},
      {"nan", std::nan(""), false},
  };
  for (const RealCase& c : cases) {
    const std::optional<double> whole = whole_real_number(c.text);
    ASSERT_EQ(whole.has_value(), c.whole.has_value()) << c.text;
    if (whole && std::isnan(*c.whole)) {
      EXPECT_TRUE(std::isnan(*whole)) << c.text;
    } else if (whole) {
      EXPECT_EQ(*whole, *c.whole) << c.text;
    }
    EXPECT_EQ(real_number(c.text).has_value(), c.finite) << c.text;
  }
}

TEST(NumberText, WholeNumbersSayTheirRange) {
  EXPECT_EQ(whole_number<std::int64_t>("250").value, 250);
  EXPECT_EQ(whole_number<std::int64_t>("-3").value, -3);
  EXPECT_FALSE(whole_number<std::int64_t>("2.5").value);
  EXPECT_FALSE(whole_number<std::int64_t>("2.5").out_of_range);
  EXPECT_FALSE(whole_number<std::int64_t>("").value);
  EXPECT_TRUE(whole_number<std::int64_t>("9223372036854775808").out_of_range);
  EXPECT_EQ(whole_number<std::uint32_t>("4294967295").value, 4294967295u);
  EXPECT_TRUE(whole_number<std::uint32_t>("4294967296").out_of_range);
  EXPECT_FALSE(whole_number<std::uint32_t>("-1").value);
}

} // namespace
