#include "textio/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textio::utf16_from_utf8;
using textio::utf8_from_utf16;

struct PairRow {
  std::string utf8;
  std::u16string utf16;
};

// Each row converts exactly both ways.
TEST(Utf16, ConvertsBothWays) {
  const PairRow rows[] = {
      {"", u""},
      {"Omega.ldt", u"Omega.ldt"},
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},
      {"\xCE\xA9mega.ldt", u"\u03A9mega.ldt"},
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA.ldt",
       u"\u0141\u00F3d\u017A.ldt"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xE7\x81\xAF.ldt", u"\u706F.ldt"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF0\x9F\x92\xA1.ies", u"\U0001F4A1.ies"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      // Lone surrogates keep their value in the 3-byte form.
      {"\xED\xA0\x80", std::u16string(1, char16_t{0xD800})},
      {"a\xED\xBF\xBF"
       "b",
       std::u16string{u'a', char16_t{0xDFFF}, u'b'}},
      {"\xED\xB0\x80\xED\xA0\x80", std::u16string{char16_t{0xDC00}, char16_t{0xD800}}},
      {"\xED\xAF\xBFx", std::u16string{char16_t{0xDBFF}, u'x'}},
  };
  for (const PairRow& row : rows) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(utf16_from_utf8(row.utf8), row.utf16);
    EXPECT_EQ(utf8_from_utf16(row.utf16), row.utf8);
  }
}

// Bytes that are no UTF-8: each bad stretch becomes one U+FFFD and the text
// after it is read on.
TEST(Utf16, ReplacesWhatIsNoUtf8) {
  const PairRow rows[] = {
      {"\x80", u"\uFFFD"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // overlong '/'
      {"\xE2\x82"
       "A",
       u"\uFFFD"
       "A"},                      // cut short, then a letter
      {"x\xE2\x82", u"x\uFFFD"},  // cut short by the end
      {"\xF0\x9F\x92", u"\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above 10FFFF
      {"\xF5\x80", u"\uFFFD\uFFFD"},
      {"\xC3\xA9\xC3", u"\u00E9\uFFFD"},
  };
  for (const PairRow& row : rows) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(utf16_from_utf8(row.utf8), row.utf16);
  }
}

}  // namespace
