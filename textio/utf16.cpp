/*
 * Converts names between UTF-8 and UTF-16 without ever failing. decode_utf8 reads one code point
 * at a time, and encode_utf16 turns it into one or two units for utf16_from_utf8. In the other
 * direction, utf8_from_utf16 joins surrogate pairs and hands each point to append_utf8. A
 * malformed UTF-8 stretch becomes U+FFFD, and a lone surrogate passes through both directions
 * unchanged, so UTF-16 converted to UTF-8 and back is the same.
 */
#include "textio/utf16.h"

namespace textio {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence may take after its first byte:
// narrower than 80-BF where the first byte would otherwise allow an overlong
// form (E0, F0) or a value above 10FFFF (F4).
struct SecondByte {
  unsigned char low;
  unsigned char high;
};
// ED is not narrowed, so the 3-byte forms of D800-DFFF decode to their own surrogate values.
SecondByte second_byte_range(unsigned char lead) {
  if (lead == 0xE0) return {0xA0, 0xBF};
  if (lead == 0xF0) return {0x90, 0xBF};
  if (lead == 0xF4) return {0x80, 0x8F};
  return {0x80, 0xBF};
}

}  // namespace

DecodedPoint decode_utf8(std::string_view bytes) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07u;
  } else {
    return {replacement_character, 1};  // a continuation byte, C0, C1, F5-FF
  }
  const SecondByte second = second_byte_range(lead);
  for (std::size_t k = 1; k < length; ++k) {
    // The returned length counts only the bytes already accepted, so ill-formed input gives up
    // just its valid start: for "\xE2\x82A" the loop stops at 'A' with k = 2, and 'A' is decoded
    // next.
    if (k >= bytes.size()) return {replacement_character, k};
    const auto byte = static_cast<unsigned char>(bytes[k]);
    const bool fits = k == 1 ? byte >= second.low && byte <= second.high : continuation(byte);
    if (!fits) return {replacement_character, k};
    point = (point << 6) | (byte & 0x3Fu);
  }
  return {point, length};
}

std::size_t encode_utf16(char32_t point, char16_t* out) noexcept {
  if (point < 0x10000) {
    out[0] = static_cast<char16_t>(point);
    return 1;
  }
  point -= 0x10000;
  // Example: 1F600 less 10000 is F600, giving D800 + 3D = D83D and DC00 + 200 = DE00.
  out[0] = static_cast<char16_t>(0xD800 + (point >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
  return 2;
}

std::u16string utf16_from_utf8(std::string_view bytes) {
  std::u16string units;
  // UTF-8 input never yields more UTF-16 units than it has bytes, so this reserve covers the whole
  // result.
  units.reserve(bytes.size());
  while (!bytes.empty()) {
    const DecodedPoint decoded = decode_utf8(bytes);
    char16_t pair[2];
    units.append(pair, encode_utf16(decoded.point, pair));
    bytes.remove_prefix(decoded.length);
  }
  return units;
}

void append_utf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

std::string utf8_from_utf16(std::u16string_view units) {
  std::string bytes;
  // Each unit gives at most 3 bytes, and a pair's two units give 4, so this reserve covers the
  // whole result.
  bytes.reserve(units.size() * 3);
  for (std::size_t k = 0; k < units.size(); ++k) {
    char32_t point = units[k];
    if (point >= 0xD800 && point <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
        units[k + 1] <= 0xDFFF) {
      // D83D DE00 gives 10000 + F400 + 200 = 1F600.
      point = 0x10000 + ((point - 0xD800) << 10) + (units[k + 1] - 0xDC00u);
      ++k;
    }
    // A lone surrogate (below 10000) takes the 3-byte form of its own value.
    append_utf8(bytes, point);
  }
  return bytes;
}

}  // namespace textio
