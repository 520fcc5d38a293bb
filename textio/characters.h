// Character classes and trimming shared by the readers.
#pragma once

#include <string_view>

namespace textio {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A separator blank of free-form input: a blank or a tab.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The text without leading and trailing characters of `blanks`.
constexpr std::string_view trim(std::string_view text, std::string_view blanks = " ") {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace textio
