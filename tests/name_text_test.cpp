/*
 * Checks that read_name_from_text takes one name from a 256-character record into a 12-character
 * target and returns a NameStatus. It also checks that write_free_form_to_text writes a
 * 40-character name back as a leading blank followed by the padded item.
 */
#include "textio/name_text.h"

#include "textio/characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string box(const std::string& text) {
  std::string padded = text;
  padded.resize(256, ' ');
  return padded;
}

struct NameRow {
  std::string text;
  textio::NameStatus status;
  std::string expected;  // target starts as "old"
};

TEST(NameFromText, ReadsOneValue) {
  using enum textio::NameStatus;
  // Long values are cut and short ones padded to 12 characters, so lamp12345.ldt gives
  // lamp12345.ld. An unquoted value ends at a blank, comma or slash, and a repeat count like 3* is
  // skipped. A doubled quote inside quotes gives one quote. Empty, comma-first, slash-only and
  // unclosed-quote records leave the target as "old".
  const NameRow rows[] = {
      {"lamp1234.ldt", read, "lamp1234.ldt"},
      {"  a.ies", read, "a.ies       "},
      {"lamp12345.ldt", read, "lamp12345.ld"},
      {"my lamp.ldt", read, "my          "},
      {"write filename", read, "write       "},
      {"C:\\lamps\\a.ldt other words", read, "C:\\lamps\\a.l"},
      {"'a b.ldt' rest", read, "a b.ldt     "},
      {"'it''s'", read, "it's        "},
      {"dir/x.ldt", read, "dir         "},
      {"x,y", read, "x           "},
      {"\tt.ldt", read, "t.ldt       "},
      {"3*z.ldt", read, "z.ldt       "},
      {"", no_value, "old         "},
      {",lamp.ldt", read, "old         "},
      {"/", read, "old         "},
      {"'open", unclosed_quote, "old         "},
  };
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.text);
    std::string target = "old         ";
    EXPECT_EQ(textio::read_name_from_text(box(row.text), target), row.status);
    EXPECT_EQ(target, row.expected);
  }
}

TEST(NameToText, LeadingBlankThenItemPadded) {
  std::string name40 = "a.ies       f";
  name40.resize(40, ' ');
  const std::string text = textio::write_free_form_to_text(name40, 256);
  EXPECT_EQ(text.size(), 256U);
  EXPECT_EQ(text.substr(0, 41), " " + name40);
  EXPECT_EQ(textio::trim(text), "a.ies       f");
}

}  // namespace
