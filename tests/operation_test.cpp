/*
 * Checks the naming helpers for run output. output_name_for appends the operation's suffix to a
 * 12-character field, padded to 40. original_name_of takes a base name by POSIX or Windows
 * separators. output_file_for and output_file_in build output paths. Table rows run under both
 * separator sets, so only the guarded check depends on the host system.
 */
#include "run/operation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using run::Operation;

// The whole 12-character field, trailing blanks included, precedes the suffix. For example, fill
// gives "a.ies" with seven blanks, then "f", padded to 40.
TEST(OutputName, WholeInputFieldThenSuffix) {
  struct Row {
    std::string input;
    Operation operation;
    std::string expected;
  };
  const Row rows[] = {
      {"lamp1234.ldt", Operation::fill, "lamp1234.ldtf"},
      {"lamp1234.ies", Operation::convert, "lamp1234.ies.ldt"},
      {"a.ies       ", Operation::fill, "a.ies       f"},
      {"a.ies       ", Operation::convert, "a.ies       .ldt"},
      {"my          ", Operation::fill, "my          f"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    const std::string name = run::output_name_for(row.operation, row.input);
    EXPECT_EQ(name.size(), 40U);
    EXPECT_EQ(name.substr(0, row.expected.size()), row.expected);
    EXPECT_EQ(name.find_first_not_of(' ', row.expected.size()), std::string::npos);
  }
}

// Line 11 of a file converted by the command line names the file it came
// from: the base name, as each system's folder separators end the folder.
TEST(OriginalName, BaseNamePaddedTo12CutAt57OnEachSystem) {
  struct Row {
    std::string file;
    std::string posix;
    std::string windows;
  };
  // Only Windows separators end a folder at a backslash or at a letter-colon drive, and a digit
  // before a colon is no drive. Base names are padded to 12 and cut at 57 characters. An empty
  // base name gives 12 blanks.
  const Row rows[] = {
      {"a.ies", "a.ies       ", "a.ies       "},
      {"catalogue/lamp1234.ies", "lamp1234.ies", "lamp1234.ies"},
      {"catalogue\\lamp1234.ies", "catalogue\\lamp1234.ies", "lamp1234.ies"},
      {"C:lamp.ies", "C:lamp.ies  ", "lamp.ies    "},
      {"c:\\data/x\\a.ies", "x\\a.ies     ", "a.ies       "},
      {"1:lamp.ies", "1:lamp.ies  ", "1:lamp.ies  "},
      {"/data/x/y/a b.ies", "a b.ies     ", "a b.ies     "},
      {"dir/" + std::string(60, 'n'), std::string(57, 'n'), std::string(57, 'n')},
      {"exactly-12.x", "exactly-12.x", "exactly-12.x"},
      {"dir/", "            ", "            "},
      {"D:", "D:          ", "            "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    EXPECT_EQ(run::original_name_of(row.file, run::posix_separators), row.posix);
    EXPECT_EQ(run::original_name_of(row.file, run::windows_separators), row.windows);
  }
#ifdef _WIN32
  // Without a separator set, the building system's own separators apply.
  EXPECT_EQ(run::original_name_of("a\\b.ies"), "b.ies       ");
#else
  EXPECT_EQ(run::original_name_of("a\\b.ies"), "a\\b.ies     ");
#endif
}

TEST(OutputFile, FileAsGivenThenSuffix) {
  // The file is kept exactly as given, with its leading blank and folder, and the suffix is
  // appended.
  EXPECT_EQ(run::output_file_for(run::Operation::fill, " a b.ldt"), " a b.ldtf");
  EXPECT_EQ(run::output_file_for(run::Operation::convert, "dir/x.ies"), "dir/x.ies.ldt");
}

// A diagram written into another folder: the folder, one separator, the
// base name and the suffix, by each system's separators.
TEST(OutputFile, InAnotherFolderByBaseName) {
  struct Row {
    std::string folder;
    std::string file;
    std::string posix;
    std::string windows;
  };
  // One separator of the chosen set is added unless the folder already ends in one of that set.
  // Under POSIX, "out\" gets a slash and lamps\a.ldt stays whole. An empty folder gives just the
  // base name and suffix.
  const Row rows[] = {
      {"out", "a.ldt", "out/a.ldt.svg", "out\\a.ldt.svg"},
      {"out/", "lamps/a.ldt", "out/a.ldt.svg", "out/a.ldt.svg"},
      {"out\\", "lamps\\a.ldt", "out\\/lamps\\a.ldt.svg", "out\\a.ldt.svg"},
      {"D:", "C:a.ies", "D:/C:a.ies.svg", "D:a.ies.svg"},
      {"", "x/a b.ies", "a b.ies.svg", "a b.ies.svg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder + " " + row.file);
    EXPECT_EQ(run::output_file_in(row.folder, row.file, ".svg", run::posix_separators), row.posix);
    EXPECT_EQ(run::output_file_in(row.folder, row.file, ".svg", run::windows_separators),
              row.windows);
  }
}

}  // namespace
