/*
 * Turns numbers and lists into the report's text. The shortest round-trip form comes from
 * std::to_chars, the one-decimal form from the textio fixed-point formatter, and lists are joined
 * with a separator.
 */
#include "report/number_text.h"

#include <array>
#include <charconv>

#include "textio/characters.h"
#include "textio/field_format.h"

namespace report {

std::string shortest(double value) {
  std::array<char, 32> buffer{};
  // 32 characters hold any double's shortest form. result.ptr marks its end, and the string is
  // built from that range because the buffer holds no terminating NUL.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string one_decimal(double value) {
  // Formats into a 24-character field with one decimal, then trims the field's padding.
  return std::string(textio::trim(textio::format_fixed_point(value, 24, 1)));
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += separator;
    text += items[k];
  }
  return text;
}

}  // namespace report
