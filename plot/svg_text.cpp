/*
 * Turns a file's text bytes into XML-ready UTF-8 in two stages. characters_of decodes byte by
 * byte, taking each valid UTF-8 sequence whole and any other high byte as Windows-1252, then
 * filters every character through allowed. shortened works on those decoded characters, so its
 * limit counts characters rather than bytes. xml_escaped encodes them back to UTF-8 with four
 * references, and xml_text chains both stages.
 */
#include "plot/svg_text.h"

#include <array>

#include "textio/utf16.h"

namespace plot {
namespace {

constexpr char32_t replacement = U'\uFFFD';

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes as U+FFFD.
constexpr std::array<char32_t, 32> windows_1252_high{
    U'\u20AC',   replacement, U'\u201A', U'\u0192', U'\u201E', U'\u2026',   U'\u2020', U'\u2021',
    U'\u02C6',   U'\u2030',   U'\u0160', U'\u2039', U'\u0152', replacement, U'\u017D', replacement,
    replacement, U'\u2018',   U'\u2019', U'\u201C', U'\u201D', U'\u2022',   U'\u2013', U'\u2014',
    U'\u02DC',   U'\u2122',   U'\u0161', U'\u203A', U'\u0153', replacement, U'\u017E', U'\u0178'};

char32_t windows_1252(unsigned char byte) {
  // Outside 0x80 to 0x9F a Windows-1252 byte is the Unicode code point of the same value (0xE9
  // gives U+00E9), so only that gap needs the table.
  if (byte >= 0x80 && byte < 0xA0) return windows_1252_high[byte - 0x80u];
  return byte;
}

// The UTF-8 sequence at the start of `bytes`: its character and length, or
// length 0 where the bytes are no valid (shortest, non-surrogate) sequence.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};
Decoded utf8_at(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t character = 0;
  char32_t smallest = 0;
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up only values
  // beyond U+10FFFF, so they end in the empty result.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return {};
  }
  // A sequence cut off by the end of the text is invalid rather than read past it; callers pass at
  // least one byte.
  if (bytes.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0u) != 0x80u) return {};
    // Six payload bits per continuation byte: for E2 82 AC, 0x2 becomes 0x82, then 0x20AC.
    character = (character << 6) | (next & 0x3Fu);
  }
  // Checking `smallest` refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (character < smallest || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return {};
  }
  return {character, length};
}

// What XML 1.0 allows of a decoded character.
char32_t allowed(char32_t character) {
  if (character == U'\t') return U' ';
  if (character < 0x20 || character == 0x7F) return replacement;
  if (character == 0xFFFE || character == 0xFFFF) return replacement;
  return character;
}

}  // namespace

std::u32string characters_of(std::string_view bytes) {
  std::u32string text;
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    // On a failed sequence only the lead byte is consumed, so the bytes after it may still start a
    // valid sequence.
    Decoded decoded{byte, 1};
    if (byte >= 0x80) {
      decoded = utf8_at(bytes);
      if (decoded.length == 0) decoded = {windows_1252(byte), 1};
    }
    text += allowed(decoded.character);
    bytes.remove_prefix(decoded.length);
  }
  return text;
}

std::u32string shortened(std::u32string text, std::size_t length) {
  if (text.size() <= length) return text;
  if (length == 0) return {};
  // One place is kept for the ellipsis, so a cut text has exactly `length` characters.
  text.resize(length - 1);
  return text + U'\u2026';
}

std::string xml_escaped(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      default:
        // Apostrophes stay as they are: the Element attributes in the diagram are quoted with
        // double quotes.
        textio::append_utf8(out, c);
    }
  }
  return out;
}

std::string xml_text(std::string_view bytes) { return xml_escaped(characters_of(bytes)); }

}  // namespace plot
