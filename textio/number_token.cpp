#include "textio/number_token.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "textio/characters.h"

namespace textio {
namespace {

constexpr IoCondition syntax_error = IoCondition::syntax_error;
constexpr IoCondition conversion_error = IoCondition::conversion_error;

enum Class : std::uint8_t { other, digit, sign, point, letter };

constexpr std::array<Class, 256> classes = [] {
  std::array<Class, 256> table{};
  for (char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) {
    table[static_cast<unsigned char>(c)] = digit;
  }
  for (char c : {'+', '-'}) table[static_cast<unsigned char>(c)] = sign;
  table[static_cast<unsigned char>('.')] = point;
  for (char c : {'E', 'e', 'D', 'd', 'Q', 'q'}) table[static_cast<unsigned char>(c)] = letter;
  return table;
}();

// Where a character leaves the scan in the number form. `bad` is a token
// that passes the character checks but has no number form.
enum Part : std::uint8_t {
  start,
  signed_start,
  integer,
  fraction,
  mark,
  exponent_sign,
  exponent,
  bad
};

// The next part for each part and class (other, digit, sign, point, letter);
// a class that the character checks refuse in a part leads to `bad`, and the
// check then gives the syntax error.
constexpr Part next_part[8][5] = {
    /* start         */ {bad, integer, signed_start, fraction, bad},
    /* signed_start  */ {bad, integer, bad, fraction, bad},
    /* integer       */ {bad, integer, exponent_sign, fraction, mark},
    /* fraction      */ {bad, fraction, exponent_sign, bad, mark},
    /* mark          */ {bad, exponent, exponent_sign, bad, bad},
    /* exponent_sign */ {bad, exponent, bad, bad, bad},
    /* exponent      */ {bad, exponent, bad, bad, bad},
    /* bad           */ {bad, bad, bad, bad, bad},
};

// The value of a plain decimal when it is short enough to convert directly:
// at most 15 significant digits and 22 decimals make the digits as an
// integer and the power of ten both exact doubles, and one division then
// rounds their exact quotient to the nearest double, ties to even.
}  // namespace

std::optional<double> plain_decimal_value(const PlainDecimal& token) {
  if (token.significant_digits > 15 || token.fraction_digits.size() >= decimal_powers.size()) {
    return std::nullopt;
  }
  const double value =
      static_cast<double>(token.digit_value) / decimal_powers[token.fraction_digits.size()];
  return token.negative ? -value : value;
}

bool scan_plain_decimal(std::string_view token, PlainDecimal& plain) {
  const std::size_t length = scan_plain_decimal_prefix(token, plain);
  return length > 0 && length == token.size();
}

std::size_t scan_plain_decimal_prefix(std::string_view text, PlainDecimal& plain) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t value = 0;
  const char* const integer_start = p;
  for (; p < end && static_cast<unsigned>(*p - '0') <= 9; ++p) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  const char* const integer_end = p;
  const bool has_point = p < end && *p == '.';
  const char* fraction_start = p;
  if (has_point) {
    fraction_start = ++p;
    for (; p < end && static_cast<unsigned>(*p - '0') <= 9; ++p) {
      value = value * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  const auto integer_length = static_cast<std::size_t>(integer_end - integer_start);
  const auto fraction_length = static_cast<std::size_t>(p - fraction_start);
  const std::size_t digits = integer_length + fraction_length;
  if (digits == 0) return 0;
  // The zeros before the first other digit, over the full stop.
  std::size_t leading_zeros = 0;
  while (leading_zeros < integer_length && integer_start[leading_zeros] == '0') ++leading_zeros;
  if (leading_zeros == integer_length) {
    while (leading_zeros < digits && fraction_start[leading_zeros - integer_length] == '0') {
      ++leading_zeros;
    }
  }
  plain.negative = negative;
  plain.integer_digits = std::string_view(integer_start, integer_length);
  plain.fraction_digits = std::string_view(fraction_start, fraction_length);
  plain.has_point = has_point;
  plain.digit_value = value;
  plain.leading_zeros = leading_zeros;
  // Beyond 19 digits the value wrapped: too many for any short way.
  plain.significant_digits = static_cast<int>(digits <= 19 ? digits - leading_zeros : digits);
  return static_cast<std::size_t>(p - begin);
}

NumberToken scan_number_token(std::string_view t) {
  NumberToken token;
  // The usual token runs through the parts start, integer and fraction of the
  // table below and passes every check: its parts come from the shortcut.
  if (PlainDecimal plain; scan_plain_decimal(t, plain)) {
    token.negative = plain.negative;
    token.integer_digits = plain.integer_digits;
    token.fraction_digits = plain.fraction_digits;
    token.has_point = plain.has_point;
    return token;
  }
  // The character checks.
  bool seen_point = false;
  bool seen_letter = false;
  bool digit_since_sign = false;  // a digit since the start or the last sign
  bool any_digit = false;
  bool previous_was_sign = false;
  bool seen_sign = false;
  // The number form.
  Part part = start;
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const Class kind = classes[static_cast<unsigned char>(c)];
    switch (kind) {
      case other:
        token.failure = syntax_error;
        return token;
      case digit:
        digit_since_sign = true;
        any_digit = true;
        break;
      case sign:
        if (previous_was_sign) {
          token.failure = syntax_error;
          return token;
        }
        seen_sign = true;
        digit_since_sign = false;
        break;
      case point:
        if (seen_point) {
          token.failure = syntax_error;
          return token;
        }
        seen_point = true;
        break;
      case letter:
        if (seen_letter || !digit_since_sign) {
          token.failure = syntax_error;
          return token;
        }
        seen_letter = true;
        break;
    }
    previous_was_sign = kind == sign;

    const Part after = next_part[part][kind];
    if (after != part) {
      // Close the run of digits the part held, and open the next one.
      if (part == integer) token.integer_digits = t.substr(run_start, i - run_start);
      if (part == fraction) token.fraction_digits = t.substr(run_start, i - run_start);
      if (after == signed_start) token.negative = c == '-';
      if (after == fraction) token.has_point = true;
      if (after == mark) token.has_exponent_letter = true;
      if (after == mark || after == exponent_sign) token.has_exponent = true;
      if (after == exponent_sign) token.exponent_negative = c == '-';
      run_start = after == fraction ? i + 1 : i;
    }
    part = after;
  }
  if (part == integer) token.integer_digits = t.substr(run_start);
  if (part == fraction) token.fraction_digits = t.substr(run_start);
  if (part == exponent) token.exponent_digits = t.substr(run_start);

  if (!any_digit || (seen_sign && !digit_since_sign)) {
    token.failure = syntax_error;
  } else if (part == bad || (token.integer_digits.empty() && token.fraction_digits.empty())) {
    token.failure = conversion_error;
  }
  return token;
}

Converted<double> convert_real_token(std::string_view token) {
  if (PlainDecimal plain; scan_plain_decimal(token, plain)) {
    if (std::optional<double> value = plain_decimal_value(plain)) return {{}, *value};
  }
  const NumberToken parts = scan_number_token(token);
  if (parts.failure) return {parts.failure, 0.0};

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
    return {{}, parts.negative ? -0.0 : 0.0};
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) return {conversion_error, 0.0};
  return {{}, value};
}

Converted<std::int32_t> convert_integer_token(std::string_view token) {
  const NumberToken parts = scan_number_token(token);
  if (parts.failure) return {parts.failure, 0};
  if (parts.has_point || parts.has_exponent_letter) {
    const Converted<double> real = convert_real_token(token);
    if (real.failure) return {real.failure, 0};
    const double whole = std::trunc(real.value);
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
      return {conversion_error, 0};
    }
    return {{}, static_cast<std::int32_t>(whole)};
  }
  // A sign after the first digit has no meaning for an integer.
  if (parts.has_exponent) return {conversion_error, 0};
  std::string_view digits = token;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return {conversion_error, 0};
  return {{}, value};
}

}  // namespace textio
