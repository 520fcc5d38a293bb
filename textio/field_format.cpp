#include "textio/field_format.h"

#include <array>
#include <charconv>
#include <cmath>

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

}  // namespace

std::string format_fixed_point(double value, int width, int decimals) {
  const auto w = static_cast<std::size_t>(width);
  if (!std::isfinite(value)) return std::string(w, '*');
  // 309 integer digits at most, plus the decimals.
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::fixed, decimals);
  std::string digits(buffer.data(), result.ptr);
  if (decimals == 0) digits += '.';
  const bool nonzero = digits.find_first_of("123456789") != std::string::npos;
  std::string text = (std::signbit(value) && nonzero) ? "-" + digits : digits;
  if (text.size() > w) {
    std::size_t zero = text.front() == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  }
  return right_justify(std::move(text), w);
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
