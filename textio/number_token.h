// Number tokens of free-form input.
//
// A number token is what a free-form read finds between separators. One scan
// of its characters checks it and takes it apart. The characters allowed are
// digits, the signs + and -, the full stop and the exponent letters E, D, Q
// in either case. The token is a syntax error (condition 59) when it holds any
// other character, a second full stop or a second exponent letter, a sign
// directly after a sign, an exponent letter with no digit before it since the
// start or the last sign, or no digit after its last sign (or no digit at
// all). A token that passes but has no number form is a conversion error
// (condition 64). The form:
//
//   token     := [sign] mantissa [exponent]
//   mantissa  := digits ["." [digits]] | "." digits
//   exponent  := letter [sign] [digits] | sign digits      (after a digit or ".")
//   letter    := E | e | D | d | Q | q
//
// A sign that follows a digit or the full stop starts the exponent as if an E
// stood before it. Examples:
//
//   12 -> 12.0     +42 -> 42       .5 -> 0.5        5. -> 5.0
//   1.5E+03, 1.5D3, 1.5q3, 1500 -> 1500.0
//   1+5 -> 100000.0    5-3 -> 0.005    1.-5 -> 0.00001    1e -> 1.0
//   1e-400 -> 0.0 (underflow is no failure)
//
// Syntax errors (condition 59): 12a  1..5  1e5e2  +-1  e5  1e+  12;  +  .
// Conversion errors (condition 64): 1e5.2  5-3e2  1e400; for an integer
// target also 99999999999 and a sign after the first digit (1+5, 5-3), and a
// real whose truncation lies outside the 32-bit range (1e10).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "textio/io_failure.h"

namespace textio {

// A token taken apart by the scan.
struct NumberToken {
  std::optional<IoCondition> failure;  // syntax or conversion error
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool has_point = false;
  bool has_exponent = false;  // by a letter or by a sign after the mantissa
  bool has_exponent_letter = false;
  bool exponent_negative = false;
  std::string_view exponent_digits;
};

NumberToken scan_number_token(std::string_view token);

// The usual token, [sign] digits [. digits] with a digit, which passes every
// check and takes only the start, integer and fraction parts of the scan.
struct PlainDecimal {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool has_point = false;
  std::uint64_t digit_value = 0;  // the digits as one integer, while at most 19
  int significant_digits = 0;     // the digits after the leading zeros
  std::size_t leading_zeros = 0;  // zero digits before the first other digit
};

// The scan's shortcut for the usual token: true, with its parts, for a plain
// decimal; false for any other token, which the whole scan takes.
bool scan_plain_decimal(std::string_view token, PlainDecimal& plain);
// The same for the start of a text: the length of the plain decimal there,
// 0 when the text does not start with one.
std::size_t scan_plain_decimal_prefix(std::string_view text, PlainDecimal& plain);
// The value of a plain decimal of at most 15 significant digits and 22
// decimals, converted directly (exact, as from_chars); empty otherwise.
std::optional<double> plain_decimal_value(const PlainDecimal& plain);

// The powers of ten from 10^0 to 10^22, each an exact double: an integer of
// at most 15 digits divided by one of them is the double nearest to the
// decimal they make, as one division rounds it.
inline constexpr std::array<double, 23> decimal_powers = [] {
  std::array<double, 23> powers{};
  powers[0] = 1.0;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10.0;
  return powers;
}();
static_assert(decimal_powers[22] == 1e22);
// The powers of ten from 10^0 to 10^19 as integers.
inline constexpr std::array<std::uint64_t, 20> integer_powers = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

template <typename T>
struct Converted {
  std::optional<IoCondition> failure;  // empty when the value converted
  T value{};
};

// Nearest double (ties to even) of a token.
Converted<double> convert_real_token(std::string_view token);

// Integer value of a token: decimal for a plain digit string; otherwise the
// real value truncated toward zero.
Converted<std::int32_t> convert_integer_token(std::string_view token);

}  // namespace textio
