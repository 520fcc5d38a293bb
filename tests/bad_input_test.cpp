// Bad inputs that the golden cases cannot hold (folders, permissions, names
// the system refuses) and the memory a declared count may take. Each row ends
// in one of the program's defined ways: a report with its condition and the
// files left as that end says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::RunLimits;
using testing_support::ScratchFolder;
using testing_support::write_file;

const std::string small_ldt = std::string(NOCTARIX_FIXTURES) + "/small.ldt";

std::string report(int condition, const std::string& message, int unit, const std::string& path) {
  return "severe (" + std::to_string(condition) + "): " + message + ", unit " +
         std::to_string(unit) + ", file " + path + "\n";
}

testing_support::ProgramResult run_cli(const ScratchFolder& folder,
                                       const std::vector<std::string>& args,
                                       RunLimits limits = {}) {
  return testing_support::run_program(testing_support::build_program("noctarix-cli"), args,
                                      folder.path().string(), limits);
}

TEST(BadInput, ReadOnlyOutputEndsAtTheFirstWrite) {
  ScratchFolder scratch;
  fs::permissions(scratch.path(), fs::perms::all);
  fs::copy_file(small_ldt, scratch.file("a.ldt"));
  write_file(scratch.file("a.ldtf"), "kept\r\n");
  fs::permissions(scratch.file("a.ldtf"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunLimits limits;
  limits.file_modes_bind = true;
  const auto result = run_cli(scratch, {"fill", "--quiet", "a.ldt"}, limits);
  EXPECT_EQ(result.status, 47);
  EXPECT_EQ(result.err, report(47, "write to READONLY file", 6, scratch.file("a.ldtf")));
  EXPECT_EQ(read_file(scratch.file("a.ldtf")), "kept\r\n");
}

TEST(BadInput, FoldersAndImpossibleNames) {
  struct Row {
    std::string operation;
    std::string file;    // the FILE argument
    std::string folder;  // made a folder before the run
    int condition;
    std::string message;
    int unit;
    std::string failing;  // the file of the report
  };
  const std::string long_name(300, 'n');
  const Row rows[] = {
      {"fill", "a.ldt", "a.ldtf", 30, "open failure", 6, "a.ldtf"},
      {"fill", "d.ldt", "d.ldt", 30, "open failure", 5, "d.ldt"},
      {"convert", "d.ies", "d.ies", 30, "open failure", 5, "d.ies"},
      {"convert", "a.ies", "a.ies.ldt", 30, "open failure", 6, "a.ies.ldt"},
      {"fill", long_name, "", 43, "file name specification error", 6, long_name + "f"},
      {"convert", long_name, "", 43, "file name specification error", 5, long_name},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation + " " + row.file.substr(0, 20));
    ScratchFolder scratch;
    fs::copy_file(small_ldt, scratch.file("a.ldt"));
    write_file(scratch.file("a.ies"),
               "IESNA\r\nTILT=NONE\r\n1 1000 1 1 1 1 1 0 0 0\r\n1 1 1\r\n0\r\n0\r\n7\r\n");
    if (!row.folder.empty()) fs::create_directory(scratch.path() / row.folder);
    const auto result = run_cli(scratch, {row.operation, "--quiet", row.file});
    EXPECT_EQ(result.status, row.condition);
    const std::string path = row.failing.size() > 200 ? row.failing : scratch.file(row.failing);
    EXPECT_EQ(result.err, report(row.condition, row.message, row.unit, path));
    EXPECT_EQ(result.out, "");
  }
}

// A declared count never allocates by itself: under an address space far
// smaller than the declared lists would need, a file that holds only a few
// values ends with end-of-file.
TEST(BadInput, DeclaredCountsStayWithinASmallAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "skipped: an address-space limit does not go with the address sanitizer";
#else
  std::string head_rest;
  for (int i = 8; i <= 25; ++i) head_rest += "text\r\n";
  head_rest += "0\r\n";
  for (int i = 0; i < 10; ++i) head_rest += "0\r\n";
  const std::string ten_values = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";
  struct Row {
    std::string name;
    std::string operation;
    std::string bytes;
  };
  const Row rows[] = {
      {"planes.ldt", "fill",
       "id\r\n1\r\n0\r\n2000000000\r\n1\r\n2\r\n5\r\n" + head_rest + ten_values},
      {"gammas.ldt", "fill",
       "id\r\n1\r\n1\r\n1\r\n0\r\n2000000000\r\n5\r\n" + head_rest + ten_values},
      {"angles.ies", "convert",
       "IESNA\r\nTILT=NONE\r\n1 1000 1 2000000000 2000000000 1 1 0 0 0\r\n1 1 10\r\n"
       "0 1 2 3 4 5 6 7 8 9\r\n"},
      {"repeats.ies", "convert",
       "IESNA\r\nTILT=NONE\r\n1 1000 1 2000000000 1 1 1 0 0 0\r\n1 1 10\r\n"
       "2000000000*0\r\n0\r\n10*1\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder scratch;
    write_file(scratch.file(row.name), row.bytes);
    RunLimits limits;
    limits.address_space = 256u << 20;
    const auto result = run_cli(scratch, {row.operation, "--quiet", row.name}, limits);
    EXPECT_EQ(result.status, 24);
    EXPECT_EQ(result.err, report(24, "end-of-file during read", 5, scratch.file(row.name)));
  }
#endif
}

}  // namespace
