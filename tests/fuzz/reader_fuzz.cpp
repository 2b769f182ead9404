// libFuzzer target for the console reader. Every byte string must give a
// number or exactly one failure, the one a reading of the grammar written
// here independently gives, after the same bytes; a number must be the
// float of the correctly rounded double of the text the grammar took.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/reader.h"

namespace {

[[noreturn]] void violated(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "reader property violated: %s %s\n", what, detail.c_str());
  std::abort();
}

#define CHECK(condition, ...)                                                                      \
  do {                                                                                             \
    if (!(condition))                                                                              \
      violated(#condition __VA_OPT__(, ) __VA_ARGS__);                                             \
  } while (0)

// What the grammar reads from the bytes.
struct Reading {
  ReadStatus status = ReadStatus::value;
  std::size_t taken = 0; //!< bytes up to the one that ends the answer, that one included
  bool negative = false;
  std::string whole, fraction; //!< the mantissa's digits either side of the point
  bool exponent_negative = false;
  std::string exponent; //!< the exponent's digits
};

bool digit(int c) {
  return c >= '0' && c <= '9';
}

Reading read_grammar(const std::uint8_t* data, std::size_t size) {
  auto at = [&](std::size_t i) { return i < size ? int(data[i]) : -1; };
  // The reader has to look at the byte after the answer, unless there is none.
  auto ended_at = [&](std::size_t i) { return i < size ? i + 1 : size; };
  Reading r;
  std::size_t i = 0;
  for (int c = at(i); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = at(++i)) {
  }
  if (at(i) < 0) {
    r.status = ReadStatus::end_of_file;
    r.taken = size;
    return r;
  }
  if (at(i) == ',' || at(i) == '/') {
    r.status = ReadStatus::no_value;
    r.taken = i + 1;
    return r;
  }
  if (at(i) == '+' || at(i) == '-')
    r.negative = at(i++) == '-';
  while (digit(at(i)))
    r.whole.push_back(char(at(i++)));
  if (at(i) == '.')
    for (++i; digit(at(i));)
      r.fraction.push_back(char(at(i++)));
  if (r.whole.empty() && r.fraction.empty()) {
    r.status = ReadStatus::invalid_number;
    r.taken = ended_at(i);
    return r;
  }
  const int letter = at(i);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    ++i;
    if (at(i) == '+' || at(i) == '-')
      r.exponent_negative = at(i++) == '-';
    while (digit(at(i)))
      r.exponent.push_back(char(at(i++)));
    if (r.exponent.empty()) {
      r.status = ReadStatus::exponent_field;
      r.taken = ended_at(i);
      return r;
    }
  }
  r.taken = ended_at(i);
  return r;
}

std::string without_leading_zeros(const std::string& digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "" : digits.substr(first);
}

// The float the grammar's text stands for: glibc's strtod rounds any number
// of digits correctly, given an exponent it can hold; an exponent of ten or
// more digits puts any nonzero mantissa of fewer digits than that beyond
// every float.
float expected_value(const Reading& r) {
  const std::string exponent = without_leading_zeros(r.exponent);
  const bool zero = without_leading_zeros(r.whole + r.fraction).empty();
  const float sign = r.negative ? -1.0f : 1.0f;
  if (exponent.size() >= 10 && r.whole.size() + r.fraction.size() < 100000000) {
    if (zero || r.exponent_negative)
      return sign * 0.0f;
    return sign * INFINITY;
  }
  const std::string text = (r.negative ? "-" : "") + (r.whole.empty() ? "0" : r.whole) + "." +
                           (r.fraction.empty() ? "0" : r.fraction) + "e" +
                           (r.exponent_negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
  return float(std::strtod(text.c_str(), nullptr));
}

std::string hex(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", double(value));
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size: the reader gets nothing beyond it.
  std::vector<char> bytes(data, data + size);
  bytes.reserve(1); // fmemopen wants a buffer even for no bytes
  std::FILE* in = fmemopen(bytes.data(), size, "r");
  CHECK(in != nullptr);
  const Answer answer = read_answer(in);
  const long taken = std::ftell(in);
  std::fclose(in);

  const Reading expected = read_grammar(data, size);
  switch (answer.status) {
  case ReadStatus::value:
  case ReadStatus::end_of_file:
  case ReadStatus::invalid_number:
  case ReadStatus::exponent_field:
  case ReadStatus::no_value:
    break;
  case ReadStatus::read_error:
    violated("a read error from memory");
  default:
    violated("a status outside the enumeration", std::to_string(int(answer.status)));
  }
  CHECK(answer.status == expected.status,
        std::to_string(int(answer.status)) + " against " + std::to_string(int(expected.status)));
  CHECK(answer.error == 0);
  // The rest of the input stays unread.
  CHECK(taken == long(expected.taken),
        std::to_string(taken) + " bytes against " + std::to_string(expected.taken));
  CHECK(failure_message(answer).empty() == (answer.status == ReadStatus::value));

  if (answer.status == ReadStatus::value) {
    const float value = expected_value(expected);
    CHECK(std::bit_cast<std::uint32_t>(answer.value) == std::bit_cast<std::uint32_t>(value),
          hex(answer.value) + " against " + hex(value));
  }
  return 0;
}
