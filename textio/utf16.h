// Names move between UTF-8, the form every name has inside the programs, and
// UTF-16, the form of the Windows wide interfaces. The conversion is defined
// for every input, so that no name the system or a user gives stops a run:
//
// - UTF-16 to UTF-8: a surrogate pair becomes its 4-byte sequence; a lone
//   surrogate (D800-DFFF without its partner, which Windows allows in a
//   name) becomes the 3-byte sequence of its own value, ED A0 80 for D800,
//   so that the name converts back to the same UTF-16 and opens that file.
// - UTF-8 to UTF-16: such a 3-byte surrogate sequence gives the surrogate
//   back. A byte that starts no sequence, a sequence cut short, an overlong
//   form and a value above 10FFFF each become one U+FFFD, taking the longest
//   start of a valid sequence with it ("\xE2\x82" then "A": U+FFFD, "A").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

constexpr char32_t replacement_character = 0xFFFD;

// The code point that the UTF-8 text starts with, and how many bytes it
// takes (at least 1); `bytes` is not empty.
struct DecodedPoint {
  char32_t point;
  std::size_t length;
};
DecodedPoint decode_utf8(std::string_view bytes) noexcept;

// Writes `point` as UTF-16 into `out` (room for 2 units); returns the units
// written.
std::size_t encode_utf16(char32_t point, char16_t* out) noexcept;

// Appends `point` (at most 10FFFF) to `out` as 1 to 4 bytes of UTF-8; a
// surrogate value takes the 3-byte form of its own value.
void append_utf8(std::string& out, char32_t point);

std::u16string utf16_from_utf8(std::string_view bytes);
std::string utf8_from_utf16(std::u16string_view units);

}  // namespace textio
