// Character classes and trimming shared by the readers.
#pragma once

#include <string_view>

namespace textio {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A separator blank of free-form input: a blank or a tab.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The text without leading and trailing characters for which `trimmed` holds.
template <typename Predicate>
constexpr std::string_view trim_if(std::string_view text, Predicate trimmed) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && trimmed(text[first])) ++first;
  while (last > first && trimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Without leading and trailing blanks (a name, a box's text).
constexpr std::string_view trim(std::string_view text) {
  return trim_if(text, [](char c) { return c == ' '; });
}

// Without leading and trailing blanks and tabs (free-form input).
constexpr std::string_view trim_blanks_and_tabs(std::string_view text) {
  return trim_if(text, is_blank);
}

}  // namespace textio
