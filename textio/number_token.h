// Number tokens of free-form input.
//
// A number token is what a free-form read finds between separators. Grammar,
// checked character by character before any conversion:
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
// Conversion errors (condition 64): 1e5.2  1e400; for an integer target also
// 99999999999 and a sign after the first digit (1+5, 5-3), and a real whose
// truncation lies outside the 32-bit range (1e10).
#pragma once

#include <cstdint>
#include <string_view>

namespace textio {

template <typename T>
struct Converted {
  int condition = 0;  // 0 when the value converted
  T value{};
};

// 0 when the token passes the character check, else 59.
int check_number_token(std::string_view token);

// Nearest double (ties to even) of a token.
Converted<double> convert_real_token(std::string_view token);

// Integer value of a token: decimal for a plain digit string; otherwise the
// real value truncated toward zero.
Converted<std::int32_t> convert_integer_token(std::string_view token);

}  // namespace textio
