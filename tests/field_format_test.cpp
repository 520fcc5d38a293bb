#include "textio/field_format.h"
#include "textio/number_token.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using textio::format_fixed_point;
using textio::format_free_form_real;

struct FixedRow {
  double value;
  int width;
  int decimals;
  std::string expected;
};

TEST(FixedPoint, RoundingSignAndLeadingZero) {
  const FixedRow rows[] = {
      {0.5, 8, 2, "    0.50"},       {0.5, 9, 2, "     0.50"},     {0.5, 7, 2, "   0.50"},
      {-0.5, 8, 2, "   -0.50"},      {-0.5, 7, 2, "  -0.50"},      {0.005, 8, 2, "    0.01"},
      {0.125, 8, 2, "    0.12"},     {0.375, 8, 2, "    0.38"},    {2.675, 8, 2, "    2.67"},
      {0.625, 8, 2, "    0.62"},     {0.875, 8, 2, "    0.88"},    {0.015, 8, 2, "    0.01"},
      {0.025, 8, 2, "    0.03"},     {180.0, 8, 2, "  180.00"},    {180.0, 7, 2, " 180.00"},
      {-0.004, 8, 2, "    0.00"},    {-0.0, 8, 2, "    0.00"},     {99999.99, 8, 2, "99999.99"},
      {99999.995, 8, 2, "99999.99"}, {-9999.99, 8, 2, "-9999.99"}, {123456.7, 9, 2, "123456.70"},
      {100.0f, 7, 2, " 100.00"},     {1.0f, 7, 2, "   1.00"},      {2.5, 5, 0, "   2."},
      {3.5, 5, 0, "   4."},          {-0.5, 4, 2, "-.50"},         {0.5, 3, 2, ".50"},
  };
  for (const FixedRow& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(format_fixed_point(row.value, row.width, row.decimals), row.expected);
  }
}

TEST(FixedPoint, TooWideValuesWidenInsteadOfAsterisks) {
  EXPECT_EQ(format_fixed_point(123456.7, 8, 2), "123456.70");
  EXPECT_EQ(format_fixed_point(100000.0, 8, 2), "100000.00");
  EXPECT_EQ(format_fixed_point(99999.996, 8, 2), "100000.00");
  EXPECT_EQ(format_fixed_point(-10000.0, 8, 2), "-10000.00");
  EXPECT_EQ(format_fixed_point(12345.67, 7, 2), "12345.67");
  EXPECT_EQ(format_fixed_point(-1000.0, 7, 2), "-1000.00");
}

// The field's digits must be those of the exact decimal value rounded half to
// even, which to_chars with a precision gives: checked on values around every
// halfway point of 2 decimals and on spread-out magnitudes.
TEST(FixedPoint, DigitsAgreeWithExactRounding) {
  auto exact = [](double v, int d) {
    std::array<char, 400> b{};
    auto r =
        std::to_chars(b.data(), b.data() + b.size(), std::fabs(v), std::chars_format::fixed, d);
    return std::string(b.data(), r.ptr);
  };
  std::mt19937_64 random(12345);
  std::vector<double> values;
  for (int k = 0; k < 200000; ++k) {
    const double half = (static_cast<double>(random() % 20000000) + 0.5) / 100.0;
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(std::nextafter(half, 1e300));
  }
  for (int k = 0; k < 100000; ++k) {
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 100));
  }
  for (int d : {0, 1, 2, 3, 6}) {
    for (double v : values) {
      std::string field = format_fixed_point(v, 400, d);
      field.erase(0, field.find_first_not_of(' '));
      if (d == 0) field.pop_back();  // the full stop that ends the field
      ASSERT_EQ(field, exact(v, d)) << v << " with " << d << " decimals";
    }
  }
}

// The number a field holds is what reading its text gives: by hand on the
// ties and near-ties, a value that rounds to zero (no negative zero), values
// on both sides of 2^53 / 100 where the exact integer path ends; the
// asterisks of infinity and NaN hold none. Then against reading the field
// text back for values spread over every magnitude.
TEST(FixedPoint, ValueAFieldHoldsIsItsTextReadBack) {
  const std::pair<double, double> rows[] = {
      {0.125, 0.12},
      {0.375, 0.38},
      {0.005, 0.01},
      {2.675, 2.67},
      {-2.675, -2.67},
      {99999.995, 99999.99},
      {12345.678, 12345.68},
      {1e20, 1e20},
      {90071992547409.91, 90071992547409.91},
      {90071992547409.93, 90071992547409.93},
      {-0.004, 0.0},
  };
  for (const auto& [value, held] : rows) {
    SCOPED_TRACE(value);
    EXPECT_EQ(textio::fixed_point_value(value, 2), held);
    EXPECT_FALSE(std::signbit(textio::fixed_point_value(value, 2)) && held == 0.0);
  }
  EXPECT_TRUE(std::isnan(textio::fixed_point_value(std::numeric_limits<double>::infinity(), 2)));
  EXPECT_TRUE(std::isnan(textio::fixed_point_value(std::nan(""), 2)));

  std::mt19937_64 random(2024);
  for (int k = 0; k < 200000; ++k) {
    const double v =
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 110) - 100) *
        (k % 2 == 0 ? 1.0 : -1.0);
    std::string field = format_fixed_point(v, 400, 2);
    field.erase(0, field.find_first_not_of(' '));
    double read = 0.0;
    std::from_chars(field.data(), field.data() + field.size(), read);
    ASSERT_EQ(textio::fixed_point_value(v, 2), read + 0.0) << v;
  }
}

// Editing the value a field holds gives the field again, for every width:
// a converted file edits its intensities from the values the header's
// figures were worked out on. Around the magnitudes where a step between
// doubles nears a hundredth (2^46) and where the exact integer path ends
// (2^53 / 100), on ties, for signs and for the asterisks, then over every
// magnitude.
TEST(FixedPoint, ValueAFieldHoldsEditsToTheSameField) {
  std::vector<double> values{0.0,    -0.0,    0.005,   -0.005,    0.015,     2.675,
                             -2.675, 1e-300,  -1e-300, 99999.995, 9999.995,  1e20,
                             -1e20,  1.5e300, 0.125,   0.375,     123456.785};
  for (const double base : {std::ldexp(1.0, 46), std::ldexp(1.0, 53) / 100,
                            std::ldexp(1.0, 52) / 100, std::ldexp(1.0, 45)}) {
    double v = base;
    for (int k = 0; k < 2000; ++k) v = std::nextafter(v, 0.0);
    for (int k = 0; k < 4000; ++k, v = std::nextafter(v, 1e300)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  std::mt19937_64 random(77);
  for (int k = 0; k < 300000; ++k) {
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 110) *
        (k % 2 == 0 ? 1.0 : -1.0));
  }
  values.push_back(std::numeric_limits<double>::infinity());
  values.push_back(-std::numeric_limits<double>::infinity());
  values.push_back(std::nan(""));
  for (const double v : values) {
    const double held = textio::fixed_point_value(v, 2);
    for (const int width : {7, 9}) {
      ASSERT_EQ(format_fixed_point(held, width, 2), format_fixed_point(v, width, 2)) << v;
    }
  }
}

// A run of values edited at once gives each value's field, as the field of
// its exact decimal rounded (checked above at width 400) right-justified,
// and stops at the first field of another length. Around the boundaries of
// the converter's usual field (width 7, 2 decimals: 9.995, 9999.995, a
// rounding to zero, a negative), on random ties and over many magnitudes,
// for the numbers of decimals taken inline and one that is not. The values
// the fields hold, rounded in place, are fixed_point_value's.
TEST(FixedPoint, RunsOfFieldsAndOfValuesAsOneByOne) {
  std::vector<double> values{0.0,   -0.0,   0.004,  -0.004, 0.005,    9.995,    9.994999,
                             99.99, 999.995, 9999.99, 9999.995, 99999.99, -1.5,     -9999.99,
                             1e20,  std::numeric_limits<double>::infinity(), std::nan("")};
  std::mt19937_64 random(99);
  for (int k = 0; k < 100000; ++k) {
    values.push_back((static_cast<double>(random() % 2000000) + 0.5) / 100.0);
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 70) - 60));
  }
  const auto field_of = [](double v, int width, int decimals) {
    std::string field = format_fixed_point(v, 400, decimals);
    if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(width), '*');
    field.erase(0, field.find_first_not_of(' '));
    const auto w = static_cast<std::size_t>(width);
    // Too wide: a lone leading 0 goes first.
    const std::size_t zero = field[0] == '-' ? 1 : 0;
    if (field.size() > w && field.compare(zero, 2, "0.") == 0) field.erase(zero, 1);
    return field.size() < w ? std::string(w - field.size(), ' ') + field : field;
  };
  for (const int decimals : {0, 1, 2, 3, 6}) {
    for (const int width : {7, 9}) {
      SCOPED_TRACE(std::to_string(decimals) + " decimals, width " + std::to_string(width));
      const auto w = static_cast<std::size_t>(width);
      std::vector<char> out(values.size() * w + textio::fixed_field_capacity);
      std::span<const double> rest(values);
      while (!rest.empty()) {
        const std::size_t edited =
            textio::format_fixed_point_fields(rest, width, decimals, out.data());
        for (std::size_t k = 0; k < edited; ++k) {
          ASSERT_EQ(std::string(out.data() + k * w, w), field_of(rest[k], width, decimals))
              << rest[k];
        }
        if (edited < rest.size()) {
          ASSERT_NE(field_of(rest[edited], width, decimals).size(), w) << rest[edited];
          rest = rest.subspan(edited + 1);
        } else {
          rest = {};
        }
      }
    }
    std::vector<double> held = values;
    textio::fixed_point_values(held, decimals);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const double one = textio::fixed_point_value(values[k], decimals);
      ASSERT_TRUE(held[k] == one || (std::isnan(held[k]) && std::isnan(one))) << values[k];
      ASSERT_EQ(std::signbit(held[k]), std::signbit(one)) << values[k];
    }
  }
}

// A plain decimal edited from its digits gives the field and the value that
// reading the token and editing its double give; other tokens are left to
// that path (length 0).
TEST(FixedPoint, PlainDecimalsEditedFromTheirDigits) {
  struct Row {
    std::string token;
    int width, decimals;
    std::string field;  // empty: not taken
  };
  const Row rows[] = {
      {"12.5", 8, 2, "   12.50"},
      {"-0.5", 8, 2, "   -0.50"},
      {"-0", 8, 2, "    0.00"},
      {"-0.00", 8, 2, "    0.00"},
      {"+7", 8, 2, "    7.00"},
      {"007", 8, 2, "    7.00"},
      {".5", 8, 2, "    0.50"},
      {"5.", 8, 2, "    5.00"},
      {"0", 7, 2, "   0.00"},
      {"99999.99", 8, 2, "99999.99"},
      {"0.50", 8, 2, "    0.50"},
      {"00.50", 8, 2, "    0.50"},
      {"-0.50", 8, 2, "   -0.50"},
      {"+7.00", 8, 2, "    7.00"},
      {"0000000000012.50", 8, 2, "   12.50"},
      {"12.50", 20, 2, "               12.50"},
      {"5.", 8, 0, "      5."},
      {"5", 8, 0, "      5."},
      {"-99999.99", 8, 2, ""},
      {"1234567890.12", 14, 2, ""},
      {"12.5.0", 8, 2, ""},
      {"12.5 ", 8, 2, ""},
      {"123456789.1", 8, 2, ""},
      {"1234567890", 20, 2, ""},
      {"1.234", 8, 2, ""},
      {"1e3", 8, 2, ""},
      {"12a", 8, 2, ""},
      {"", 8, 2, ""},
      {"-", 8, 2, ""},
      {".", 8, 2, ""},
      {"1 2", 8, 2, ""},
      {"0.5", 3, 2, ""},
      {"2.5", 5, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.token);
    std::array<char, textio::fixed_field_capacity> out{};
    double value = -1.0;
    const std::size_t length =
        textio::format_plain_decimal(row.token, row.width, row.decimals, out.data(), value);
    EXPECT_EQ(std::string(out.data(), length), row.field);
  }
  std::mt19937_64 random(99);
  int taken = 0;
  for (int k = 0; k < 300000; ++k) {
    std::string token = random() % 3 == 0 ? "-" : "";
    const int integer_digits = static_cast<int>(random() % 11);
    for (int d = 0; d < integer_digits; ++d) token += static_cast<char>('0' + random() % 10);
    const int fraction_digits = static_cast<int>(random() % 5);
    if (fraction_digits > 0 || random() % 2 == 0) token += '.';
    for (int d = 0; d < fraction_digits; ++d) token += static_cast<char>('0' + random() % 10);
    const int decimals = 1 + static_cast<int>(random() % 3);
    std::array<char, textio::fixed_field_capacity> out{};
    double value = 0.0;
    const std::size_t length = textio::format_plain_decimal(token, 14, decimals, out.data(), value);
    if (length == 0) continue;
    ++taken;
    const auto read = textio::convert_real_token(token);
    ASSERT_FALSE(read.failure) << token;
    ASSERT_EQ(value, read.value) << token;
    ASSERT_EQ(std::string(out.data(), length), format_fixed_point(read.value, 14, decimals))
        << token << " with " << decimals << " decimals";
  }
  EXPECT_GT(taken, 100000);
}

TEST(FixedPoint, NonFiniteValuesAreAsterisks) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(format_fixed_point(inf, 8, 2), "********");
  EXPECT_EQ(format_fixed_point(-inf, 7, 2), "*******");
  EXPECT_EQ(format_fixed_point(std::nan(""), 9, 2), "*********");
  EXPECT_EQ(format_free_form_real(inf), std::string(24, '*'));
}

TEST(IntegerField, RightJustifiedAndWidened) {
  EXPECT_EQ(textio::format_integer_field(0, 3), "  0");
  EXPECT_EQ(textio::format_integer_field(-5, 3), " -5");
  EXPECT_EQ(textio::format_integer_field(999, 3), "999");
  EXPECT_EQ(textio::format_integer_field(1000, 3), "1000");
  EXPECT_EQ(textio::format_integer_field(-100, 3), "-100");
  EXPECT_EQ(textio::format_integer_field(3, 4), "   3");
}

struct FreeRealRow {
  double value;
  std::string expected;
};

TEST(FreeForm, RealItems) {
  const std::string five(5, ' ');
  const FreeRealRow rows[] = {
      {0.5, "  0.500000000000000" + five},
      {-0.5, " -0.500000000000000" + five},
      {1.0, "   1.00000000000000" + five},
      {180.0, "   180.000000000000" + five},
      {1234567.0, "   1234567.00000000" + five},
      {999999999999999.0, "   999999999999999." + five},
      {999999999999999.4, "   999999999999999." + five},
      {999999999999999.5, "  9.999999999999995E+014"},
      {1.0e15, "  1.000000000000000E+015"},
      {1.0e-5, "  1.000000000000000E-005"},
      {0.0, "  0.000000000000000E+000"},
      {-0.0, "  0.000000000000000E+000"},
      {0.1, "  0.100000000000000" + five},
      {0.09999999, "  9.999999000000000E-002"},
      {-2.5e-300, " -2.500000000000000E-300"},
  };
  for (const FreeRealRow& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(format_free_form_real(row.value), row.expected);
  }
}

TEST(FreeForm, Lines) {
  using textio::compose_free_form_line;
  using textio::TextItem;
  EXPECT_EQ(compose_free_form_line({TextItem{"Computation completed"}}), " Computation completed");
  EXPECT_EQ(compose_free_form_line({TextItem{""}}), " ");
  EXPECT_EQ(compose_free_form_line({TextItem{" 0"}}), "  0");
  EXPECT_EQ(compose_free_form_line({TextItem{"ballast factor"}, 1.0}),
            " ballast factor   1.00000000000000     ");
  EXPECT_EQ(compose_free_form_line({TextItem{"n"}, std::int32_t{-3}}), " n          -3");
  EXPECT_EQ(compose_free_form_line({TextItem{"[ORIGINAL FILE]"}, TextItem{"lamp.ies    "}}),
            " [ORIGINAL FILE]lamp.ies    ");
  const std::string text72 = "abcdefghijkl" + std::string(60, ' ');
  EXPECT_EQ(compose_free_form_line({TextItem{text72}}).size(), 73U);
}

}  // namespace
