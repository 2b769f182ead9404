// The console reader against a table of answers: what each gives, and each
// failure it reports.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "run/reader.h"
#include "support/digits.h"

using testing_support::same_bits;

namespace {

Answer read_text(const std::string& text) {
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  const Answer answer = read_answer(in);
  std::fclose(in);
  return answer;
}

struct ValueCase {
  std::string input;
  float expected;
};

constexpr float inf = std::numeric_limits<float>::infinity();
// 1 + 2^-24 + 2^-53: halfway between two doubles, the lower of which is a
// float midpoint, so only a digit far beyond the 800th decides the float.
const std::string double_midpoint = "1.00000005960464488641292746251565404236316680908203125";

// text, then n copies of digit, then tail.
std::string padded(std::string text, std::size_t n, char digit, const std::string& tail) {
  text.append(n, digit);
  return text.append(tail);
}

std::vector<ValueCase> value_cases() {
  return {
      {"0.74\n", 0.74f},
      {"\n\n   \t 0.74\n", 0.74f},
      {"7.4e-1", 0.74f},
      {"7.4E-1", 0.74f},
      {"7.4D-1", 0.74f},
      {"7.4d-1", 0.74f},
      {"+.74", 0.74f},
      {"0,74", 0.0f},
      {"0.74abc", 0.74f},
      {"0.74 5", 0.74f},
      {"0.74,1.0", 0.74f},
      {"0.74/", 0.74f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-1.25", -1.25f},
      {"-0", -0.0f},
      {"000000000000000000000000000000000007.40", 7.4f},
      {"1e5.3", 1.0e5f},
      {"0x1p3", 0.0f}, // the x ends the number: no hexadecimal
      {"1.5e+2x", 150.0f},
      {"0.74\r\n", 0.74f},
      {"\r\n0.74", 0.74f},
      {std::string("0.74\0" "9", 6), 0.74f},
      {"1e39", inf},
      {"-1e39", -inf},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-50", 0.0f},
      {"1.4e-45", std::numeric_limits<float>::denorm_min()},
      {"1e99999999999999999999999999", inf},
      {"1e-99999999999999999999999999", 0.0f},
      {"0e99999999999999999999999999", 0.0f},
      {padded("0.", 100000, '0', "74e100000"), 0.74f},
      {padded("74", 100000, '0', "e-100002"), 0.74f},
      {padded("1", 100000, '9', "e-100000"), 2.0f},
      // Decimal to double first, then to float: this value sits just above
      // the float midpoint 1 + 2^-24, but its double is that midpoint, which
      // ties to even.
      {"1.000000059604644775390625000000001", 1.0f},
      {padded(double_midpoint, 900, '0', ""), 1.0f},
      {padded(double_midpoint, 900, '0', "1"), 1.00000012f},
  };
}

class Reads : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Reads, TheNumberTheGrammarGives) {
  const Answer answer = read_text(GetParam().input);
  ASSERT_EQ(answer.status, ReadStatus::value);
  EXPECT_TRUE(same_bits(answer.value, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Answers, Reads, ::testing::ValuesIn(value_cases()));

struct FailureCase {
  std::string input;
  ReadStatus status;
  std::string message;
};

std::vector<FailureCase> failure_cases() {
  const std::string end = "list in: end of file";
  const std::string invalid = "invalid number: incomprehensible list input";
  const std::string exponent = "exponent field: incomprehensible list input";
  const std::string none = "list in: no proton distance given";
  return {
      {"", ReadStatus::end_of_file, end},
      {"  \n\t\n\n", ReadStatus::end_of_file, end},
      {"abc", ReadStatus::invalid_number, invalid},
      {"+", ReadStatus::invalid_number, invalid},
      {"-\n0.74", ReadStatus::invalid_number, invalid},
      {"- 1", ReadStatus::invalid_number, invalid},
      {".", ReadStatus::invalid_number, invalid},
      {"+.e5", ReadStatus::invalid_number, invalid},
      {"e5", ReadStatus::invalid_number, invalid},
      {"inf", ReadStatus::invalid_number, invalid},
      {"nan", ReadStatus::invalid_number, invalid},
      {std::string("\0" "0.74", 5), ReadStatus::invalid_number, invalid},
      {"1e", ReadStatus::exponent_field, exponent},
      {"1e+", ReadStatus::exponent_field, exponent},
      {"1ex", ReadStatus::exponent_field, exponent},
      {"1.5d-\n3", ReadStatus::exponent_field, exponent},
      {"1E 5", ReadStatus::exponent_field, exponent},
      {",", ReadStatus::no_value, none},
      {"  ,0.74", ReadStatus::no_value, none},
      {"/", ReadStatus::no_value, none},
  };
}

class Fails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Fails, WithItsMessage) {
  const Answer answer = read_text(GetParam().input);
  EXPECT_EQ(answer.status, GetParam().status);
  EXPECT_EQ(failure_message(answer), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Answers, Fails, ::testing::ValuesIn(failure_cases()));

TEST(ReadError, ReportsTheSystemText) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  const Answer answer = read_answer(directory);
  std::fclose(directory);
  EXPECT_EQ(answer.status, ReadStatus::read_error);
  EXPECT_EQ(answer.error, EISDIR);
  EXPECT_EQ(failure_message(answer), "list in: Is a directory");
}

} // namespace
