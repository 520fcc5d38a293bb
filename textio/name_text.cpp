/*
 * Reads one free-form value from a text in memory into a fixed-length string, and writes an item
 * as a fixed-length text that starts with a blank. The reader skips leading blanks. It then takes
 * either a quoted value, where a doubled quote stands for one quote, or an unquoted token that
 * ends at a blank, comma, slash or NUL.
 */
#include "textio/name_text.h"

#include "textio/characters.h"

namespace textio {

NameStatus read_name_from_text(std::string_view text, std::string& target) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  if (pos == text.size()) return NameStatus::no_value;
  const char first = text[pos];
  if (first == '/' || first == ',') return NameStatus::read;

  std::string value;
  if (first == '\'' || first == '"') {
    ++pos;
    for (;;) {
      if (pos == text.size() || text[pos] == '\0' || text[pos] == '\n')
        return NameStatus::unclosed_quote;
      if (text[pos] == first) {
        if (pos + 1 < text.size() && text[pos + 1] == first) {
          value += first;
          pos += 2;
          continue;
        }
        break;
      }
      value += text[pos++];
    }
  } else {
    std::size_t end = pos;
    while (end < text.size() && !is_blank(text[end]) && text[end] != ',' && text[end] != '/' &&
           text[end] != '\0') {
      ++end;
    }
    std::string_view token = text.substr(pos, end - pos);
    std::size_t digits = 0;
    while (digits < token.size() && is_digit(token[digits])) ++digits;
    // Example: 3*abc gives abc, and 3* gives an empty value; a star with no digits before it stays
    // in the value.
    if (digits > 0 && digits < token.size() && token[digits] == '*') {
      token.remove_prefix(digits + 1);
    }
    value = token;
  }
  const std::size_t length = target.size();
  // The target's current length sets the width: a 4-character target reading abcdef holds abcd.
  value.resize(length, ' ');
  target = value;
  return NameStatus::read;
}

std::string write_free_form_to_text(std::string_view item, std::size_t length) {
  std::string text = " ";
  text += item;
  text.resize(length, ' ');
  return text;
}

}  // namespace textio
