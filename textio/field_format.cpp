#include "textio/field_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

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

// |value| rounded to `decimals` decimals: integer digits, then a full stop and
// the decimals (none for 0 decimals); returns the end.
//
// For magnitudes whose scaled value stays below 2^52 the rounding is done on
// the exact product: s = m x 10^d is rounded, but fma gives its error e
// exactly (m x 10^d = s + e), s - floor(s) is exact, and the sign of
// (s - floor(s) - 0.5) + e is the sign of the exact distance from halfway,
// so the nearest integer, and an exact tie (to even), come out as the exact
// decimal value asks. Everything else goes to to_chars, which is exact too.
char* rounded_digits(double magnitude, int decimals, char* first, char* last) {
  constexpr std::array<double, 7> scales{1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  constexpr double limit = 4503599627370496.0;  // 2^52
  if (decimals >= 0 && decimals < static_cast<int>(scales.size())) {
    const double scale = scales[static_cast<std::size_t>(decimals)];
    const double scaled = magnitude * scale;
    if (scaled < limit) {
      const double error = std::fma(magnitude, scale, -scaled);
      const double whole = std::floor(scaled);
      const double above_half = (scaled - whole - 0.5) + error;
      auto n = static_cast<std::uint64_t>(whole);
      if (above_half > 0.0 || (above_half == 0.0 && n % 2 == 1)) ++n;
      // Digits of n from the right: the decimals, the full stop, then the
      // integer digits (at least a 0).
      std::array<char, 32> buffer;
      char* begin = buffer.data() + buffer.size();
      for (int k = 0; k < decimals; ++k, n /= 10) *--begin = static_cast<char>('0' + n % 10);
      if (decimals > 0) *--begin = '.';
      do {
        *--begin = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      const auto length = static_cast<std::size_t>(buffer.data() + buffer.size() - begin);
      std::memcpy(first, begin, length);
      return first + length;
    }
  }
  return std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals).ptr;
}

}  // namespace

std::size_t format_fixed_point(double value, int width, int decimals, char* out) {
  const auto w = static_cast<std::size_t>(width);
  if (!std::isfinite(value)) {
    std::fill_n(out, w, '*');
    return w;
  }
  // Room for a sign, 309 integer digits and the decimals.
  std::array<char, fixed_field_capacity> text;
  char* digits = text.data() + 1;
  char* end = rounded_digits(std::fabs(value), decimals, digits, text.data() + text.size() - 1);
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
