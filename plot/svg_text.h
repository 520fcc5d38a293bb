// Texts from a photometry file (or a file name) as the characters of an XML
// document in UTF-8.
//
// Files carry their texts in no stated encoding: a byte sequence that is
// valid UTF-8 is taken as such, and any other byte as a character of
// Windows-1252 (Latin-1 with the printable characters of 0x80 to 0x9F), the
// usual encoding of older files. Control characters, which XML 1.0 does not
// allow, become U+FFFD, a tab a blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plot {

// The characters of a text, decoded as above.
std::u32string characters_of(std::string_view bytes);

// The text cut to at most `length` characters, the last of a cut text an
// ellipsis.
std::u32string shortened(std::u32string text, std::size_t length);

// UTF-8, with &, <, > and " written as references: fit for character data
// and attribute values.
std::string xml_escaped(std::u32string_view text);

// Both: the bytes of a file's text, ready for the document.
std::string xml_text(std::string_view bytes);

}  // namespace plot
