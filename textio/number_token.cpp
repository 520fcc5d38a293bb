#include "textio/number_token.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace textio {
namespace {

constexpr int syntax_error = 59;
constexpr int conversion_error = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

// The token split into its parts; valid only after check_number_token.
struct TokenParts {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool has_point = false;
  bool has_exponent = false;
  bool exponent_negative = false;
  std::string_view exponent_digits;
  bool malformed = false;  // passes the check but has no number form
};

TokenParts split_token(std::string_view t) {
  TokenParts parts;
  std::size_t i = 0;
  if (i < t.size() && is_sign(t[i])) {
    parts.negative = t[i] == '-';
    ++i;
  }
  std::size_t start = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  parts.integer_digits = t.substr(start, i - start);
  if (i < t.size() && t[i] == '.') {
    parts.has_point = true;
    ++i;
    start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    parts.fraction_digits = t.substr(start, i - start);
  }
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) {
    parts.malformed = true;
    return parts;
  }
  if (i == t.size()) return parts;
  parts.has_exponent = true;
  if (is_exponent_letter(t[i])) ++i;
  if (i < t.size() && is_sign(t[i])) {
    parts.exponent_negative = t[i] == '-';
    ++i;
  }
  start = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  parts.exponent_digits = t.substr(start, i - start);
  // Anything left (a full stop or a second sign in the exponent) does not
  // convert.
  if (i != t.size()) parts.malformed = true;
  return parts;
}

// The value of a plain decimal token (an optional minus, digits with at most
// one full stop), when it is short enough to be converted directly: at most
// 15 significant digits and 22 decimals make the digits as an integer and the
// power of ten both exact doubles, and one division then rounds their exact
// quotient to the nearest double, ties to even. Empty for anything else.
std::optional<double> plain_decimal_value(std::string_view t) {
  static constexpr std::array<double, 23> powers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = !t.empty() && t.front() == '-';
  std::uint64_t digits = 0;
  int significant = 0;
  int decimals = 0;
  int digit_count = 0;
  bool after_point = false;
  for (std::size_t i = negative ? 1 : 0; i < t.size(); ++i) {
    const char c = t[i];
    if (is_digit(c)) {
      ++digit_count;
      significant += (significant > 0 || c != '0') ? 1 : 0;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      decimals += after_point ? 1 : 0;
    } else if (c == '.' && !after_point) {
      after_point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digit_count == 0 || significant > 15 || decimals > 22) return std::nullopt;
  const double value = static_cast<double>(digits) / powers[static_cast<std::size_t>(decimals)];
  return negative ? -value : value;
}

}  // namespace

int check_number_token(std::string_view t) {
  bool seen_point = false;
  bool seen_letter = false;
  bool digit_since_sign = false;  // digit since the start or the last sign
  bool any_digit = false;
  bool previous_was_sign = false;
  bool seen_sign = false;
  for (char c : t) {
    if (is_digit(c)) {
      digit_since_sign = true;
      any_digit = true;
      previous_was_sign = false;
    } else if (is_sign(c)) {
      if (previous_was_sign) return syntax_error;
      previous_was_sign = true;
      seen_sign = true;
      digit_since_sign = false;
    } else if (c == '.') {
      if (seen_point) return syntax_error;
      seen_point = true;
      previous_was_sign = false;
    } else if (is_exponent_letter(c)) {
      if (seen_letter || !digit_since_sign) return syntax_error;
      seen_letter = true;
      previous_was_sign = false;
    } else {
      return syntax_error;
    }
  }
  // Some digit at all, and a digit after the last sign.
  if (!any_digit || (seen_sign && !digit_since_sign)) return syntax_error;
  return 0;
}

Converted<double> convert_real_token(std::string_view token) {
  if (std::optional<double> value = plain_decimal_value(token)) return {0, *value};
  if (int c = check_number_token(token); c != 0) return {c, 0.0};
  const TokenParts parts = split_token(token);
  if (parts.malformed) return {conversion_error, 0.0};

  // The exponent saturates far beyond any double, which keeps the text that
  // from_chars sees short.
  long long exponent = 0;
  for (char c : parts.exponent_digits) {
    exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
  }
  if (parts.exponent_negative) exponent = -exponent;

  // sign, digits, full stop, digits, "e", exponent: on the stack unless the
  // token is unusually long.
  std::array<char, 128> small{};
  std::string large;
  const std::size_t needed = parts.integer_digits.size() + parts.fraction_digits.size() + 16;
  char* const start = needed <= small.size() ? small.data() : (large.resize(needed), large.data());
  char* out = start;
  if (parts.negative) *out++ = '-';
  const std::string_view integer =
      parts.integer_digits.empty() ? std::string_view("0") : parts.integer_digits;
  out = std::copy(integer.begin(), integer.end(), out);
  if (!parts.fraction_digits.empty()) {
    *out++ = '.';
    out = std::copy(parts.fraction_digits.begin(), parts.fraction_digits.end(), out);
  }
  *out++ = 'e';
  out = std::to_chars(out, start + needed, exponent).ptr;
  const std::string_view text(start, static_cast<std::size_t>(out - start));

  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Out of range either way: tell a tiny magnitude (which becomes zero)
    // from a huge one by the decimal position of the first non-zero digit.
    long long magnitude = exponent;
    std::size_t lead = parts.integer_digits.find_first_not_of('0');
    if (lead != std::string_view::npos) {
      magnitude += static_cast<long long>(parts.integer_digits.size() - lead) - 1;
    } else {
      std::size_t first = parts.fraction_digits.find_first_not_of('0');
      magnitude -= static_cast<long long>(first) + 1;
    }
    if (magnitude >= 0) return {conversion_error, 0.0};
    return {0, parts.negative ? -0.0 : 0.0};
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) return {conversion_error, 0.0};
  return {0, value};
}

Converted<std::int32_t> convert_integer_token(std::string_view token) {
  if (int c = check_number_token(token); c != 0) return {c, 0};
  bool plain = true;
  for (char c : token) plain = plain && !(c == '.' || is_exponent_letter(c));
  if (!plain) {
    Converted<double> real = convert_real_token(token);
    if (real.condition != 0) return {real.condition, 0};
    double whole = std::trunc(real.value);
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
      return {conversion_error, 0};
    }
    return {0, static_cast<std::int32_t>(whole)};
  }
  std::string_view digits = token;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A sign after the first digit stops from_chars early.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return {conversion_error, 0};
  return {0, value};
}

}  // namespace textio
