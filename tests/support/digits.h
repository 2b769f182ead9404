// Checks against printed values: a float matches a decimal text when it lies
// within half a unit of the text's last digit, and floats are compared
// exactly through their bits, printed with %a on failure.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

inline std::string hex(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// The unit of the last digit of a decimal text such as "-0.731540" or "4.6566129e-10".
inline double last_digit_unit(const std::string& text) {
  const auto e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const auto point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

inline ::testing::AssertionResult matches_digits(float value, const std::string& text) {
  const double expected = std::strtod(text.c_str(), nullptr);
  // A hair over half a unit, for the decimal value of the bound itself.
  const double bound = 0.5 * last_digit_unit(text) * (1 + 1e-9);
  if (std::fabs(double(value) - expected) <= bound)
    return ::testing::AssertionSuccess();
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.9g", double(value));
  return ::testing::AssertionFailure()
         << shown << " (" << hex(value) << ") does not read as " << text;
}

inline ::testing::AssertionResult same_bits(float value, float expected) {
  if (std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << hex(value) << " is not " << hex(expected);
}

} // namespace testing_support
