#include "textio/field_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "textio/number_token.h"

namespace textio {
namespace {

std::string right_justify(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Digits and decimal exponent of |value| rounded to a number of significant
// digits: 1.5 with 3 digits gives {"150", 0}.
struct Significand {
  std::string digits;
  int exponent = 0;
};

Significand round_significant(double magnitude, int digits) {
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                              std::chars_format::scientific, digits - 1);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  Significand s;
  std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') s.digits += c;
  }
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), s.exponent);
  return s;
}

// |value| x 10^decimals rounded to the nearest integer, an exact tie to even,
// worked out exactly: the double is M x 2^-k with an integer M below 2^53,
// so the product is the integer M x 10^d (below 2^63 for up to 3 decimals)
// shifted right by k bits, and the bits shifted out tell the rounding. Empty
// for more decimals or where the value is too large (then to_chars edits it).
std::optional<std::uint64_t> scaled_integer(double magnitude, int decimals) {
  constexpr std::array<std::uint64_t, 4> scales{1, 10, 100, 1000};
  if (decimals < 0 || decimals >= static_cast<int>(scales.size())) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // magnitude = mantissa / 2^shift
  if (shift <= 0) return std::nullopt;                   // 2^52 or more: whole already
  const std::uint64_t product = mantissa * scales[static_cast<std::size_t>(decimals)];
  if (shift >= 64) return 0;  // product < 2^63 <= half of 2^shift
  std::uint64_t whole = product >> shift;
  const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

// Up to 9 + 6 digits make a plain decimal's digits and power of ten exact
// doubles: one division gives the nearest double of the token's value.
constexpr std::array<double, 7> decimal_powers{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// Copies `count` digits from `s` to `q`, reading them on into `digits`;
// false where a character is not a digit. Works on locals: a store through
// `q` could otherwise change `digits` for all the compiler knows.
bool copy_digits(const char* s, std::size_t count, char* q, std::uint64_t& digits) {
  std::uint64_t value = digits;
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned digit = static_cast<unsigned char>(s[k]) - unsigned{'0'};
    if (digit > 9) return false;
    q[k] = s[k];
    value = value * 10 + digit;
  }
  digits = value;
  return true;
}

// format_plain_decimal for the usual token, [-] digits . `decimals` digits
// with no leading zero but a lone one before the full stop, not negative
// zero, of at most `width` characters (16 at most): it is its own field,
// right-justified. The full stop's place follows from the token's length;
// one pass over the digits checks them and copies them behind the blanks.
// False for any other token, whose field is then still to be written.
bool format_usual_decimal(std::string_view token, std::size_t width, std::size_t decimals,
                          char* out, double& value) {
  constexpr std::size_t max_width = 16;
  const std::size_t n = token.size();
  if (width > max_width || n > width || n < decimals + 2) return false;
  const char* const s = token.data();
  const bool negative = s[0] == '-';
  const std::size_t first = negative ? 1 : 0;  // the first integer digit
  const std::size_t point = n - decimals - 1;
  const std::size_t integer_length = point > first ? point - first : 0;
  if (integer_length == 0 || integer_length > 9 || s[point] != '.') return false;
  if (integer_length > 1 && s[first] == '0') return false;
  // All 16 (`out` holds more): a fixed size is a few stores, not a call.
  std::memset(out, ' ', max_width);
  char* const field = out + (width - n);
  std::uint64_t digits = 0;
  if (!copy_digits(s + first, integer_length, field + first, digits) ||
      !copy_digits(s + point + 1, decimals, field + point + 1, digits)) {
    return false;
  }
  if (negative && digits == 0) return false;
  if (negative) field[0] = '-';
  field[point] = '.';
  const double magnitude = static_cast<double>(digits) / decimal_powers[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// format_plain_decimal for any token, taken apart by scan_plain_decimal.
std::size_t format_any_plain_decimal(std::string_view token, int width, int decimals, char* out,
                                     double& value) {
  PlainDecimal plain;
  if (!scan_plain_decimal(token, plain)) return 0;
  std::string_view integer = plain.integer_digits;
  integer.remove_prefix(std::min(plain.leading_zeros, integer.size()));
  const std::string_view fraction = plain.fraction_digits;
  if (integer.size() > 9 || fraction.size() > static_cast<std::size_t>(decimals)) return 0;
  const bool negative = plain.negative;
  const std::uint64_t digits = plain.digit_value;
  const double magnitude = static_cast<double>(digits) / decimal_powers[fraction.size()];
  value = negative ? -magnitude : magnitude;

  // sign, integer digits (at least a 0), full stop, decimals
  const bool minus = negative && digits != 0;
  const std::size_t integer_shown = integer.empty() ? 1 : integer.size();
  const auto d = static_cast<std::size_t>(decimals);
  const std::size_t length = (minus ? 1 : 0) + integer_shown + 1 + d;
  const auto w = static_cast<std::size_t>(width);
  if (length > w) return 0;
  // A few characters each: plain loops.
  char* p = out;
  for (char* const end = out + (w - length); p < end; ++p) *p = ' ';
  if (minus) *p++ = '-';
  if (integer.empty()) *p++ = '0';
  for (char c : integer) *p++ = c;
  *p++ = '.';
  for (char c : fraction) *p++ = c;
  for (std::size_t k = fraction.size(); k < d; ++k) *p++ = '0';
  return w;
}

}  // namespace

std::size_t format_fixed_point(double value, int width, int decimals, char* out) {
  const auto w = static_cast<std::size_t>(width);
  if (!std::isfinite(value)) {
    std::fill_n(out, w, '*');
    return w;
  }
  if (const std::optional<std::uint64_t> scaled = scaled_integer(std::fabs(value), decimals)) {
    // The usual field, built from the right in a buffer: the decimals, the
    // full stop, the integer digits of the scaled integer two at a time (at
    // least one), the sign, then copied after the blanks that pad it.
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::array<char, 32> buffer;
    char* const end = buffer.data() + buffer.size();
    char* first = end;
    std::uint64_t n = *scaled;
    for (int k = 0; k < decimals; ++k) {
      *--first = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    *--first = '.';
    char* const point = first;
    while (n >= 100) {
      const auto pair = static_cast<std::size_t>(n % 100) * 2;
      n /= 100;
      *--first = pairs[pair + 1];
      *--first = pairs[pair];
    }
    if (n >= 10) {
      *--first = pairs[n * 2 + 1];
      *--first = pairs[n * 2];
    } else {
      *--first = static_cast<char>('0' + n);
    }
    const bool minus = std::signbit(value) && *scaled != 0;
    const auto digits_and_point = static_cast<std::size_t>(end - first);
    // A lone leading 0 goes first when the field is too narrow.
    if (point - first == 1 && *first == '0' && (minus ? 1 : 0) + digits_and_point > w) ++first;
    if (minus) *--first = '-';
    const auto length = static_cast<std::size_t>(end - first);
    const std::size_t pad = length < w ? w - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, first, length);
    return pad + length;
  }
  // Everything else: to_chars, which is exact too. Room for a sign, 309
  // integer digits and the decimals.
  std::array<char, fixed_field_capacity> text;
  char* digits = text.data() + 1;
  char* end = std::to_chars(digits, text.data() + text.size() - 1, std::fabs(value),
                            std::chars_format::fixed, decimals)
                  .ptr;
  if (decimals == 0) *end++ = '.';
  const bool nonzero = std::any_of(digits, end, [](char c) { return c >= '1' && c <= '9'; });
  char* begin = digits;
  if (std::signbit(value) && nonzero) *--begin = '-';
  auto length = static_cast<std::size_t>(end - begin);
  if (length > w && digits[0] == '0' && digits[1] == '.') {
    // A lone leading 0 goes first when the field is too narrow.
    std::memmove(digits, digits + 1, static_cast<std::size_t>(end - digits - 1));
    --length;
  }
  const std::size_t pad = length < w ? w - length : 0;
  std::fill_n(out, pad, ' ');
  std::memcpy(out + pad, begin, length);
  return pad + length;
}

std::size_t format_plain_decimal(std::string_view token, int width, int decimals, char* out,
                                 double& value) {
  if (decimals < 0 || decimals >= static_cast<int>(decimal_powers.size())) return 0;
  // Most tokens of a file of numbers are of the usual form: the short way.
  if (format_usual_decimal(token, static_cast<std::size_t>(width),
                           static_cast<std::size_t>(decimals), out, value)) {
    return static_cast<std::size_t>(width);
  }
  return format_any_plain_decimal(token, width, decimals, out, value);
}

double fixed_point_value(double value, int decimals) {
  if (!std::isfinite(value)) return std::numeric_limits<double>::quiet_NaN();
  static constexpr std::array<double, 4> powers{1e0, 1e1, 1e2, 1e3};
  constexpr std::uint64_t exact_limit = std::uint64_t{1} << 53;
  if (const std::optional<std::uint64_t> scaled = scaled_integer(std::fabs(value), decimals);
      scaled && *scaled <= exact_limit) {
    // The integer and the power of ten are exact doubles: one division
    // gives the double nearest to the field's decimal.
    const double magnitude =
        static_cast<double>(*scaled) / powers[static_cast<std::size_t>(decimals)];
    return std::signbit(value) && *scaled != 0 ? -magnitude : magnitude;
  }
  std::array<char, fixed_field_capacity> text;
  char* const end = std::to_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::fixed, decimals)
                        .ptr;
  double read = 0.0;
  std::from_chars(text.data(), end, read);
  return read + 0.0;
}

std::string format_fixed_point(double value, int width, int decimals) {
  std::array<char, fixed_field_capacity> field{};
  return std::string(field.data(), format_fixed_point(value, width, decimals, field.data()));
}

std::string format_integer_field(std::int64_t value, int width) {
  return right_justify(std::to_string(value), static_cast<std::size_t>(width));
}

std::string format_free_form_integer(std::int32_t value) { return format_integer_field(value, 12); }

// Values from 0.1 to below 1e15 (after rounding to 15 significant digits)
// take 15 significant digits in fixed-point form in 19 columns and 5 blanks;
// all others 16 significant digits as d.dddddddddddddddE+ddd in 24 columns.
std::string format_free_form_real(double value) {
  if (!std::isfinite(value)) return std::string(24, '*');
  const bool negative = std::signbit(value) && value != 0.0;
  const double magnitude = std::fabs(value);
  std::string text;
  const Significand fifteen = round_significant(magnitude, 15);
  if (magnitude != 0.0 && fifteen.exponent >= -1 && fifteen.exponent <= 14) {
    if (fifteen.exponent == -1) {
      text = "0." + fifteen.digits;
    } else {
      const auto integer_digits = static_cast<std::size_t>(fifteen.exponent) + 1;
      text = fifteen.digits.substr(0, integer_digits) + "." + fifteen.digits.substr(integer_digits);
    }
    if (negative) text.insert(0, 1, '-');
    return right_justify(std::move(text), 19) + "     ";
  }
  Significand sixteen{std::string(16, '0'), 0};
  if (magnitude != 0.0) sixteen = round_significant(magnitude, 16);
  text = sixteen.digits.substr(0, 1) + "." + sixteen.digits.substr(1) + "E";
  text += sixteen.exponent < 0 ? '-' : '+';
  std::string exponent = std::to_string(std::abs(sixteen.exponent));
  text += std::string(exponent.size() < 3 ? 3 - exponent.size() : 0, '0') + exponent;
  if (negative) text.insert(0, 1, '-');
  return right_justify(std::move(text), 24);
}

std::string compose_free_form_line(const std::vector<FreeFormItem>& items) {
  std::string line;
  bool first = true;
  for (const FreeFormItem& item : items) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
      if (first) line += ' ';
      line += text->text;
    } else if (const auto* integer = std::get_if<std::int32_t>(&item)) {
      line += format_free_form_integer(*integer);
    } else {
      line += format_free_form_real(std::get<double>(item));
    }
    first = false;
  }
  return line;
}

}  // namespace textio
