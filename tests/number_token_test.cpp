/*
 * Checks convert_real_token and convert_integer_token against tables of tokens, each with its
 * condition number (0 when it converted) and value. It also compares plain decimal tokens with
 * std::from_chars, including the sign of zero.
 */
#include "textio/number_token.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

using textio::convert_integer_token;
using textio::convert_real_token;

// The condition number of a conversion, 0 when it converted.
int condition_of(const std::optional<textio::IoCondition>& failure) {
  return failure ? textio::number_of(*failure) : 0;
}

struct RealRow {
  std::string token;
  int condition;
  double value;
};

TEST(NumberToken, RealTokensFollowTheGrammar) {
  // The exponent letter may be E, D or Q in either case, and a sign after the digits starts an
  // exponent with no letter, so 1+5 is 1e5 and 5-3 is 5e-3. A letter with no exponent digits reads
  // as 1e, which is 1. Underflow to 0 or to a subnormal does not fail, but 1e400 does.
  const RealRow rows[] = {
      {"12", 0, 12.0},       {"+42", 0, 42.0},       {"-0", 0, 0.0},        {".5", 0, 0.5},
      {"5.", 0, 5.0},        {"1.5E+03", 0, 1500.0}, {"1.5D3", 0, 1500.0},  {"1.5q3", 0, 1500.0},
      {"1500", 0, 1500.0},   {"1+5", 0, 100000.0},   {"5-3", 0, 0.005},     {"1.-5", 0, 0.00001},
      {"1e", 0, 1.0},        {"1e-400", 0, 0.0},     {"4e-320", 0, 4e-320}, {"0.1", 0, 0.1},
      {"-2.5e-1", 0, -0.25}, {"0e99999", 0, 0.0},    {"12a", 59, 0},        {"1..5", 59, 0},
      {"1e5e2", 59, 0},      {"+-1", 59, 0},         {"e5", 59, 0},         {"1e+", 59, 0},
      {"12;", 59, 0},        {"+", 59, 0},           {".", 59, 0},          {"1-", 59, 0},
      {"-.e5", 59, 0},       {"1e5.2", 64, 0},       {"1e400", 64, 0},      {"5-3e2", 64, 0},
      {"123,45", 59, 0},
  };
  for (const RealRow& row : rows) {
    SCOPED_TRACE(row.token);
    auto result = convert_real_token(row.token);
    EXPECT_EQ(condition_of(result.failure), row.condition);
    if (row.condition == 0) {
      EXPECT_EQ(result.value, row.value);
    }
  }
}

TEST(NumberToken, RealConversionIsNearestDouble) {
  // A long digit string rounds once, to the nearest double.
  auto result = convert_real_token("0.1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(result.value, 0.1);
  // An underflowing negative token converts without a condition and keeps its sign, giving
  // negative zero.
  auto tiny = convert_real_token("-1e-400");
  EXPECT_EQ(condition_of(tiny.failure), 0);
  EXPECT_TRUE(std::signbit(tiny.value));
}

// Plain decimal tokens read as from_chars reads them: random digit strings
// around the lengths where the short path gives way to the long one.
TEST(NumberToken, PlainDecimalsMatchFromChars) {
  // The fixed seed repeats the same tokens on every run. Each token has 1 to 19 digits, a minus
  // sign about a quarter of the time, and a point before digit `point`, or no point when point is
  // digits or digits + 1.
  std::mt19937_64 random(2024);
  for (int k = 0; k < 300000; ++k) {
    std::string token = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 19);
    const int point = static_cast<int>(random() % (digits + 2));
    for (int d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + random() % 10);
    }
    double expected = 0.0;
    std::from_chars(token.data(), token.data() + token.size(), expected);
    const auto result = convert_real_token(token);
    ASSERT_EQ(condition_of(result.failure), 0) << token;
    ASSERT_EQ(result.value, expected) << token;
    // Negative and positive zero compare equal, so the sign is checked on its own.
    ASSERT_EQ(std::signbit(result.value), std::signbit(expected)) << token;
  }
}

struct IntegerRow {
  std::string token;
  int condition;
  int value;
};

TEST(NumberToken, IntegerTokens) {
  // Integer tokens follow the real grammar, then the value is cut toward zero: -2.99 gives -2 and
  // 2.5e-1 gives 0. Values beyond the 32-bit range fail. A letterless exponent right after digits
  // also fails (1+5, 5-3), but one after a point does not (1.-5 gives 0).
  const IntegerRow rows[] = {
      {"42", 0, 42},
      {"+42", 0, 42},
      {"-0", 0, 0},
      {"24.", 0, 24},
      {"24.0", 0, 24},
      {"1.5", 0, 1},
      {"-2.7", 0, -2},
      {"2.99", 0, 2},
      {"-2.99", 0, -2},
      {"3e2", 0, 300},
      {"2.5e-1", 0, 0},
      {"1.-5", 0, 0},
      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},
      {"2147483648", 64, 0},
      {"99999999999", 64, 0},
      {"1+5", 64, 0},
      {"5-3", 64, 0},
      {"1e10", 64, 0},
      {"-3e9", 64, 0},
      {"abc", 59, 0},
      {"1e400", 64, 0},
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(row.token);
    auto result = convert_integer_token(row.token);
    EXPECT_EQ(condition_of(result.failure), row.condition);
    if (row.condition == 0) {
      EXPECT_EQ(result.value, row.value);
    }
  }
}

}  // namespace
