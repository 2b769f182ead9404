// Numbers from text, as the command line and the CSV file both take them:
// the whole text is the number, in C's format and no locale's (so "0,5",
// " 1", "+1", "0.5x" and "" are not numbers).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The real number the whole text is: "inf" and one beyond what a double
// holds (1e400) as infinity, "nan" as NaN; nothing for text that is no
// number, and for one too small for a double (1e-400), which would read
// as 0.
inline std::optional<double> whole_real_number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end)
    return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value as it was: strtod tells an overflow
    // (infinite) from an underflow.
    const double told = std::strtod(std::string(text).c_str(), nullptr);
    if (std::isinf(told))
      return told;
    return std::nullopt;
  }
  if (error != std::errc())
    return std::nullopt;
  return value;
}

// A finite real number, or nothing.
inline std::optional<double> real_number(std::string_view text) {
  const std::optional<double> value = whole_real_number(text);
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return value;
}

// A whole number that Integer holds; out_of_range when the text is one
// that it does not (so that a message can give the bound).
template <class Integer> struct WholeNumber {
  std::optional<Integer> value;
  bool out_of_range = false;
};

template <class Integer> WholeNumber<Integer> whole_number(std::string_view text) {
  Integer value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end)
    return {};
  if (error == std::errc::result_out_of_range)
    return {std::nullopt, true};
  if (error != std::errc())
    return {};
  return {value, false};
}
