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
#include <type_traits>

#include "textio/number_token.h"

namespace textio {
namespace {

std::string right_justify(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The two digits of each number from 00 to 99.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of n from 00 to 99 as a little-endian word's low bytes.
// (Read as two bytes: a wider read of a narrower store would stall.)
std::uint64_t pair_at(std::uint64_t n) {
  std::uint16_t pair = 0;
  std::memcpy(&pair, digit_pairs + n * 2, 2);
  return pair;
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

// |value| x 10^D rounded to the nearest integer, an exact tie to even, into
// `whole`, worked out exactly: the double is M x 2^-k with an integer M below
// 2^53, so the product is the integer M x 10^D (below 2^63 for up to 3
// decimals) shifted right by k bits, and the bits shifted out tell the
// rounding. False where the value is too large (then to_chars edits it).
template <int D>
[[gnu::always_inline]] inline bool scaled_integer(double magnitude, std::uint64_t& whole) {
  static_assert(D >= 0 && D <= 3);
  constexpr std::uint64_t scale = integer_powers[D];
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // magnitude = mantissa / 2^shift
  if (shift <= 0) return false;                          // 2^52 or more: whole already
  if (shift >= 64) {
    whole = 0;  // the product is below 2^63, at most half of 2^shift
    return true;
  }
  const std::uint64_t product = mantissa * scale;
  whole = product >> shift;
  // The bits shifted out, at the top of a word: above 2^63 is more than half.
  const std::uint64_t rest = product << (64 - shift);
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  // Without a branch: which way a value rounds is as good as random.
  whole += static_cast<std::uint64_t>(rest > half) |
           (static_cast<std::uint64_t>(rest == half) & whole);
  return true;
}

// Calls way(std::integral_constant<int, D>) for `decimals` D from 0 to 3,
// the cases the exact integer way takes, and gives what it gives; false for
// more decimals.
template <typename Way>
bool with_decimals(int decimals, Way&& way) {
  switch (decimals) {
    case 0:
      return way(std::integral_constant<int, 0>{});
    case 1:
      return way(std::integral_constant<int, 1>{});
    case 2:
      return way(std::integral_constant<int, 2>{});
    case 3:
      return way(std::integral_constant<int, 3>{});
    default:
      return false;
  }
}

// The field of |value| x 10^D rounded to `scaled`, edited in place from the
// right: the decimals and the integer digits two at a time, the full stop,
// the sign, after the blanks that pad it to the width. `out` holds
// fixed_field_capacity characters.
template <int D>
[[gnu::noinline]] std::size_t edit_any_scaled(std::uint64_t scaled, bool minus, std::size_t width,
                                              char* out);

// edit_any_scaled, but the usual field of a converted intensity taken
// inline.
template <int D>
[[gnu::always_inline]] inline std::size_t edit_scaled(std::uint64_t scaled, bool minus,
                                                      std::size_t width, char* out) {
  if constexpr (D == 2 && std::endian::native == std::endian::little) {
    // The usual field of a converted intensity, "iiii.dd" in 7 characters,
    // in one word without a branch.
    if (width == 7 && !minus && scaled < 1000000) {
      const std::uint64_t word_digits = pair_at(scaled / 10000) |
                                        pair_at(scaled / 100 % 100) << 16 |
                                        std::uint64_t{'.'} << 32 | pair_at(scaled % 100) << 40;
      // The integer's leading zeros, all but its last digit, become blanks.
      const unsigned blanks = unsigned{scaled < 1000} + unsigned{scaled < 10000} +
                              unsigned{scaled < 100000};
      const std::uint64_t mask = (std::uint64_t{1} << (8 * blanks)) - 1;
      const std::uint64_t word = (word_digits & ~mask) | (0x2020202020202020 & mask);
      std::memcpy(out, &word, 8);
      return 7;
    }
  }
  return edit_any_scaled<D>(scaled, minus, width, out);
}

template <int D>
std::size_t edit_any_scaled(std::uint64_t scaled, bool minus, std::size_t width, char* out) {
  constexpr std::uint64_t scale = integer_powers[D];
  std::uint64_t integer = scaled / scale;
  std::uint64_t fraction = scaled % scale;
  std::size_t integer_digits = 1 + (integer >= 10 ? 1 : 0) + (integer >= 100 ? 1 : 0);
  for (std::uint64_t rest = integer / 1000; rest != 0; rest /= 10) ++integer_digits;
  std::size_t length = (minus ? 1 : 0) + integer_digits + 1 + D;
  // A lone leading 0 goes first when the field is too narrow.
  const bool lone_zero = integer == 0 && length > width;
  if (lone_zero) --length;
  const std::size_t total = std::max(length, width);
  // A field of up to 32 characters is padded with one store of constant size.
  static_assert(fixed_field_capacity >= 32);
  if (total <= 32) {
    std::memset(out, ' ', 32);
  } else {
    std::memset(out, ' ', total - length);
  }
  char* p = out + total;
  if constexpr (D >= 2) {
    p -= 2;
    std::memcpy(p, digit_pairs + (fraction % 100) * 2, 2);
    fraction /= 100;
  }
  if constexpr (D % 2 != 0) *--p = static_cast<char>('0' + fraction);
  *--p = '.';
  if (!lone_zero) {
    while (integer >= 100) {
      p -= 2;
      std::memcpy(p, digit_pairs + (integer % 100) * 2, 2);
      integer /= 100;
    }
    if (integer >= 10) {
      p -= 2;
      std::memcpy(p, digit_pairs + integer * 2, 2);
    } else {
      *--p = static_cast<char>('0' + integer);
    }
  }
  if (minus) *--p = '-';
  return total;
}

// The field of a finite value by the exact integer path; 0 where the value
// is too large for it.
template <int D>
[[gnu::always_inline]] inline std::size_t edit_fixed_point(double value, std::size_t width,
                                                           char* out) {
  std::uint64_t scaled = 0;
  if (!scaled_integer<D>(std::fabs(value), scaled)) return 0;
  return edit_scaled<D>(scaled, std::signbit(value) && scaled != 0, width, out);
}

// The field of a finite value by to_chars, which is exact too: for the
// values and numbers of decimals the integer path does not take.
std::size_t edit_by_chars(double value, std::size_t w, int decimals, char* out) {
  // Room for a sign, 309 integer digits and the decimals.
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

// format_fixed_point for D decimals, D from 0 to 3.
template <int D>
[[gnu::always_inline]] inline std::size_t format_with(double value, std::size_t width,
                                                      char* out) {
  if (!std::isfinite(value)) {
    std::fill_n(out, width, '*');
    return width;
  }
  if (const std::size_t edited = edit_fixed_point<D>(value, width, out); edited != 0) {
    return edited;
  }
  return edit_by_chars(value, width, D, out);
}

// fixed_point_value by to_chars and from_chars, exact for any value and
// number of decimals.
double value_by_chars(double value, int decimals) {
  std::array<char, fixed_field_capacity> text;
  char* const end = std::to_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::fixed, decimals)
                        .ptr;
  double read = 0.0;
  std::from_chars(text.data(), end, read);
  return read + 0.0;
}

// fixed_point_value for D decimals, D from 0 to 3.
template <int D>
[[gnu::always_inline]] inline double value_with(double value) {
  if (!std::isfinite(value)) return std::numeric_limits<double>::quiet_NaN();
  constexpr std::uint64_t exact_limit = std::uint64_t{1} << 53;
  if (std::uint64_t scaled = 0;
      scaled_integer<D>(std::fabs(value), scaled) && scaled <= exact_limit) {
    // The integer and the power of ten are exact doubles: one division
    // gives the double nearest to the field's decimal.
    const double magnitude =
        static_cast<double>(static_cast<std::int64_t>(scaled)) / decimal_powers[D];
    return std::signbit(value) && scaled != 0 ? -magnitude : magnitude;
  }
  return value_by_chars(value, D);
}

// A plain decimal's field takes up to 9 integer digits and this many
// decimals: at most 15 digits, so that one division by decimal_powers gives
// the nearest double of the token's value.
constexpr int max_plain_decimals = 6;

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
  std::size_t edited = 0;
  if (with_decimals(decimals, [&](auto d) {
        edited = format_with<decltype(d)::value>(value, w, out);
        return true;
      })) {
    return edited;
  }
  if (!std::isfinite(value)) {
    std::fill_n(out, w, '*');
    return w;
  }
  return edit_by_chars(value, w, decimals, out);
}

std::size_t format_fixed_point_fields(std::span<const double> values, int width, int decimals,
                                      char* out) {
  const auto w = static_cast<std::size_t>(width);
  std::size_t k = 0;
  const auto edit_all = [&](auto edit) {
    for (; k < values.size(); ++k) {
      if (edit(values[k], out + k * w) != w) break;
    }
    return true;
  };
  // One dispatch for all the values: the loop then edits each inline.
  if (!with_decimals(decimals, [&](auto d) {
        return edit_all([w](double value, char* field) {
          return format_with<decltype(d)::value>(value, w, field);
        });
      })) {
    edit_all([&](double value, char* field) {
      return format_fixed_point(value, width, decimals, field);
    });
  }
  return k;
}

std::size_t format_plain_decimal(std::string_view token, int width, int decimals, char* out,
                                 double& value) {
  if (decimals < 0 || decimals > max_plain_decimals) return 0;
  // Most tokens of a file of numbers are of the usual form: the short way.
  if (format_usual_decimal(token, static_cast<std::size_t>(width),
                           static_cast<std::size_t>(decimals), out, value)) {
    return static_cast<std::size_t>(width);
  }
  return format_any_plain_decimal(token, width, decimals, out, value);
}

double fixed_point_value(double value, int decimals) {
  double held = 0.0;
  if (with_decimals(decimals, [&](auto d) {
        held = value_with<decltype(d)::value>(value);
        return true;
      })) {
    return held;
  }
  return std::isfinite(value) ? value_by_chars(value, decimals)
                              : std::numeric_limits<double>::quiet_NaN();
}

void fixed_point_values(std::span<double> values, int decimals) {
  if (!with_decimals(decimals, [&](auto d) {
        // One dispatch for all the values: the loop takes each inline.
        for (double& value : values) value = value_with<decltype(d)::value>(value);
        return true;
      })) {
    for (double& value : values) value = fixed_point_value(value, decimals);
  }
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
