#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_helpers.h"
#include "textio/io_failure.h"
#include "textio/text_unit.h"
#include "textio/whole_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

// The names in the folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A new file, and one that replaces an existing file: the old file's data
// stay with any other name it has (it is replaced, not written over), and no
// temporary file stays; a leftover temporary name is passed by, untouched.
TEST(WholeFile, WritesANewFileAndReplacesAnExistingOneWhole) {
  ScratchFolder folder;
  const std::string name = folder.file("a.svg");
  textio::write_whole_file(name, "first");
  EXPECT_EQ(testing_support::read_file(name), "first");

  fs::create_hard_link(name, folder.path() / "old-link");
  testing_support::write_file(folder.file("a.svg.tmp1"), "left by a killed run");
  textio::write_whole_file(name, std::string(100000, 'x'));
  EXPECT_EQ(testing_support::read_file(name), std::string(100000, 'x'));
  EXPECT_EQ(testing_support::read_file(folder.file("old-link")), "first");
  EXPECT_EQ(testing_support::read_file(folder.file("a.svg.tmp1")), "left by a killed run");
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"a.svg", "a.svg.tmp1", "old-link"}));
}

// Failures name the file on the output unit, and leave nothing behind.
TEST(WholeFile, AFailureLeavesNoFile) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "taken.svg");
  struct Row {
    std::string name;
    textio::IoCondition condition;
  };
  const Row rows[] = {
      {folder.file("missing/a.svg"), textio::IoCondition::file_not_found},
      {folder.file("taken.svg"), textio::IoCondition::open_failure},
      {"", textio::IoCondition::file_not_found},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      textio::write_whole_file(row.name, "data");
      ADD_FAILURE() << "written";
    } catch (const textio::IoFailure& failure) {
      EXPECT_EQ(failure.condition, row.condition);
      EXPECT_EQ(failure.unit, textio::output_unit);
    }
  }
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"taken.svg"});
  EXPECT_TRUE(fs::is_empty(folder.path() / "taken.svg"));
}

}  // namespace
