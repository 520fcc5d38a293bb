#include "textio/name_text.h"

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
  int status;
  std::string expected;  // target starts as "old"
};

TEST(NameFromText, ReadsOneValue) {
  const NameRow rows[] = {
      {"lamp1234.ldt", 0, "lamp1234.ldt"},
      {"  a.ies", 0, "a.ies       "},
      {"lamp12345.ldt", 0, "lamp12345.ld"},
      {"my lamp.ldt", 0, "my          "},
      {"write filename", 0, "write       "},
      {"C:\\lamps\\a.ldt other words", 0, "C:\\lamps\\a.l"},
      {"'a b.ldt' rest", 0, "a b.ldt     "},
      {"'it''s'", 0, "it's        "},
      {"dir/x.ldt", 0, "dir         "},
      {"x,y", 0, "x           "},
      {"\tt.ldt", 0, "t.ldt       "},
      {"3*z.ldt", 0, "z.ldt       "},
      {"", -1, "old         "},
      {",lamp.ldt", 0, "old         "},
      {"/", 0, "old         "},
      {"'open", 59, "old         "},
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
  EXPECT_EQ(textio::trim_blanks(text), "a.ies       f");
}

}  // namespace
