// Bad inputs that the golden cases cannot hold (folders, permissions, names
// the system refuses) and the memory a declared count may take. Each row ends
// in one of the program's defined ways: a report with its condition and the
// files left as that end says.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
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
const std::string small_ies = std::string(NOCTARIX_FIXTURES) + "/small.ies";

// A EULUMDAT file without symmetry: `planes` C-planes of `gammas` gamma
// angles 0, 1, 2, ..., a gamma spacing `step`, every intensity 12.5.
std::string eulumdat_file(int planes, int gammas, const std::string& step) {
  std::string file = "Generated\r\n1\r\n0\r\n" + std::to_string(planes) + "\r\n1\r\n" +
                     std::to_string(gammas) + "\r\n" + step + "\r\n";
  for (int line = 8; line <= 25; ++line) file += "text\r\n";
  file += "0\r\n";
  for (int line = 0; line < 10; ++line) file += "0\r\n";
  for (int c = 0; c < planes; ++c) file += std::to_string(c) + "\r\n";
  for (int g = 0; g < gammas; ++g) file += std::to_string(g) + "\r\n";
  for (long i = 0; i < long{planes} * gammas; ++i) file += "12.5\r\n";
  return file;
}

// True when the bytes are whole records: every LF comes after a CR, every CR
// before an LF, and the last byte ends a record.
bool whole_records(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return bytes.empty() || bytes.back() == '\n';
}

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
  EXPECT_EQ(read_file(scratch.file("a.ldt")), read_file(small_ldt));
  EXPECT_EQ(result.err, report(47, "write to READONLY file", 6, scratch.file("a.ldtf")));
  EXPECT_EQ(read_file(scratch.file("a.ldtf")), "kept\r\n");
}

// Careless calls that must never damage a file the run was not asked to
// write: the input stays as it was, and an output holds whole records only.
// The records of a file written with CR LF line ends.
std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;
    records.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

// A newline in the name of a converted file becomes '?' on line 11: the file
// keeps its line count, and its fill and its report are those of the same
// file under a plain name.
TEST(BadInput, NewlineInANameStaysOnLine11) {
  ScratchFolder scratch;
  const std::string odd = "n\nl.ies";
  const std::string plain = "nxl.ies";
  fs::copy_file(small_ies, scratch.file(odd));
  fs::copy_file(small_ies, scratch.file(plain));
  ASSERT_EQ(run_cli(scratch, {"convert", "--quiet", odd, plain}).status, 0);
  const std::string odd_ldt = read_file(scratch.file(odd + ".ldt"));
  ASSERT_TRUE(whole_records(odd_ldt));
  std::vector<std::string> odd_lines = records_of(odd_ldt);
  const std::vector<std::string> plain_lines = records_of(read_file(scratch.file(plain + ".ldt")));
  ASSERT_EQ(odd_lines.size(), plain_lines.size());
  ASSERT_GE(odd_lines.size(), 11u);
  EXPECT_EQ(odd_lines[10], " [ORIGINAL FILE]n?l.ies     ");
  EXPECT_EQ(plain_lines[10], " [ORIGINAL FILE]nxl.ies     ");
  odd_lines[10] = plain_lines[10];
  EXPECT_EQ(odd_lines, plain_lines);

  ASSERT_EQ(run_cli(scratch, {"fill", "--quiet", odd + ".ldt", plain + ".ldt"}).status, 0);
  std::vector<std::string> odd_filled = records_of(read_file(scratch.file(odd + ".ldtf")));
  const std::vector<std::string> plain_filled =
      records_of(read_file(scratch.file(plain + ".ldtf")));
  ASSERT_EQ(odd_filled.size(), plain_filled.size());
  ASSERT_GE(odd_filled.size(), 11u);
  EXPECT_EQ(odd_filled[10], (" [ORIGINAL FILE]n?l.ies" + std::string(72, ' ')).substr(0, 72));
  odd_filled[10] = plain_filled[10];
  EXPECT_EQ(odd_filled, plain_filled);

  const auto odd_report = run_cli(scratch, {"report", "--csv", odd + ".ldtf"});
  const auto plain_report = run_cli(scratch, {"report", "--csv", plain + ".ldtf"});
  EXPECT_EQ(odd_report.status, 0);
  EXPECT_EQ(plain_report.status, 0);
  // The row after its first field, the file's name.
  const auto figures = [](const std::string& csv) {
    const std::size_t kind = csv.find(",eulumdat,");
    return kind == std::string::npos ? std::string() : csv.substr(kind);
  };
  EXPECT_NE(figures(plain_report.out), "");
  EXPECT_EQ(figures(odd_report.out), figures(plain_report.out));
}

TEST(BadInput, NoRunDamagesAnotherFile) {
  const std::string converted = [] {
    ScratchFolder reference;
    fs::copy_file(small_ies, reference.file("a.ies"));
    EXPECT_EQ(run_cli(reference, {"convert", "--quiet", "a.ies"}).status, 0);
    return read_file(reference.file("a.ies.ldt"));
  }();
  const std::string truncated = read_file(small_ldt).substr(0, read_file(small_ldt).size() - 12);
  const std::string big = eulumdat_file(360, 19, "5");
  const std::string same = "output file is the input file: nothing written";
  const std::string oversized = "output file would exceed 100000000 lines: not written";
  struct Row {
    std::string name;
    std::vector<std::string> args;
    std::string input;     // the input file's bytes, written as FILE
    std::string link;      // a link to FILE by this name ("" for none)
    bool symbolic = true;  // the link's kind
    RunLimits limits;
    int status;
    std::string out;        // standard output ("*" for anything)
    std::string err_start;  // how standard error starts
    std::string output;     // the output file: "" none, "*" whole records
  };
  std::vector<Row> rows = {
      {"closed standard output",
       {"convert", "a.ies"},
       read_file(small_ies),
       "",
       true,
       RunLimits{.closed = {STDOUT_FILENO}},
       0,
       "",
       "",
       converted},
      {"closed standard error and a failure",
       {"fill", "--quiet", "a.ies"},
       truncated,
       "",
       true,
       RunLimits{.closed = {STDERR_FILENO}},
       24,
       "",
       "",
       "*"},
      {"closed output and error",
       {"fill", "a.ies"},
       big,
       "",
       true,
       RunLimits{.closed = {STDOUT_FILENO, STDERR_FILENO}},
       0,
       "",
       "",
       "*"},
      {"fill onto its input by a symbolic link",
       {"fill", "--quiet", "a.ies"},
       big,
       "a.iesf",
       true,
       {},
       1,
       "a.ies:  " + same + "\r\n",
       "",
       "(link)"},
      {"fill onto its input by a hard link",
       {"fill", "--quiet", "a.ies"},
       big,
       "a.iesf",
       false,
       {},
       1,
       "a.ies:  " + same + "\r\n",
       "",
       "(link)"},
      {"convert onto its input by a symbolic link",
       {"convert", "--quiet", "a.ies"},
       read_file(small_ies),
       "a.ies.ldt",
       true,
       {},
       1,
       "a.ies:  " + same + "\r\n",
       "",
       "(link)"},
      {"convert onto its input by a hard link",
       {"convert", "--quiet", "a.ies"},
       read_file(small_ies),
       "a.ies.ldt",
       false,
       {},
       1,
       "a.ies:  " + same + "\r\n",
       "",
       "(link)"},
      {"disk full while writing",
       {"fill", "--quiet", "a.ies"},
       big,
       "",
       true,
       RunLimits{.file_size = 100000},
       38,
       "",
       "severe (38): error during write, unit 6, file ",
       "*"},
      {"a tiny gamma step",
       {"fill", "--quiet", "a.ies"},
       eulumdat_file(1, 2, "1e-7"),
       "",
       true,
       {},
       1,
       "a.ies:  " + oversized + "\r\n",
       "",
       ""},
      {"repeat counts",
       {"convert", "--quiet", "a.ies"},
       "IESNA\r\nTILT=NONE\r\n1 1000 1 2147483647 1 1 1 0 0 0\r\n1 1 10\r\n"
       "2147483647*0\r\n0\r\n2147483647*0\r\n",
       "",
       true,
       {},
       1,
       "a.ies:  " + oversized + "\r\n",
       "",
       ""},
      {"output on a closed pipe",
       {"convert", "a.ies"},
       read_file(small_ies),
       "",
       true,
       RunLimits{.output_to_closed_pipe = true},
       0,
       "*",
       "",
       converted},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder scratch;
    write_file(scratch.file("a.ies"), row.input);
    const std::string output = scratch.file(row.args[0] == "fill" ? "a.iesf" : "a.ies.ldt");
    if (!row.link.empty()) {
      if (row.symbolic) {
        fs::create_symlink("a.ies", scratch.path() / row.link);
      } else {
        fs::create_hard_link(scratch.path() / "a.ies", scratch.path() / row.link);
      }
    }
    const auto result = run_cli(scratch, row.args, row.limits);
    EXPECT_EQ(result.status, row.status);
    if (row.out != "*") {
      EXPECT_EQ(result.out, row.out);
    }
    EXPECT_EQ(result.err.substr(0, row.err_start.size()), row.err_start);
    EXPECT_EQ(read_file(scratch.file("a.ies")), row.input) << "the input changed";
    if (row.output.empty()) {
      EXPECT_FALSE(fs::exists(output)) << "an output was left";
    } else if (row.output == "*") {
      const std::string bytes = read_file(output);
      EXPECT_FALSE(bytes.empty());
      EXPECT_TRUE(whole_records(bytes))
          << bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 40));
    } else if (row.output != "(link)") {
      EXPECT_EQ(read_file(output), row.output);
    }
  }
}

// Creating an output where the user may not write is refused for that cause.
TEST(BadInput, OutputInAFolderNotWritable) {
  ScratchFolder scratch;
  fs::copy_file(small_ldt, scratch.file("a.ldt"));
  fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
  RunLimits limits;
  limits.file_modes_bind = true;
  const auto result = run_cli(scratch, {"fill", "--quiet", "a.ldt"}, limits);
  fs::permissions(scratch.path(), fs::perms::owner_all);
  EXPECT_EQ(result.status, 9);
  EXPECT_EQ(result.err, report(9, "permission to access file denied", 6, scratch.file("a.ldtf")));
  EXPECT_FALSE(fs::exists(scratch.file("a.ldtf")));
}

// Each signal during a long batch: the records written so far reach the file
// whole, the report names the event, the status is 128 + the signal, and the
// files after the interrupted one are not run.
TEST(BadInput, SignalsEndTheBatchWithWholeRecords) {
  struct Row {
    int signal_number;
    int status;
    std::string event;
  };
  const Row rows[] = {{SIGINT, 130, "control-C"},
                      {SIGQUIT, 131, "control-BREAK"},
                      {SIGHUP, 129, "window-CLOSE"},
                      {SIGTERM, 143, "SIGTERM"}};
  const std::string big = eulumdat_file(720, 91, "1");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    ScratchFolder scratch;
    std::vector<std::string> args = {"fill", "--quiet"};
    for (int i = 0; i < 40; ++i) {
      const std::string name = "f" + std::to_string(100 + i) + ".ldt";
      write_file(scratch.file(name), big);
      args.push_back(name);
    }
    testing_support::RunningProgram program(testing_support::build_program("noctarix-cli"), args,
                                            scratch.path().string(), {});
    // Wait until the batch is under way: the first output has records.
    for (int i = 0; i < 2000 && !(fs::exists(scratch.file("f100.ldtf")) &&
                                  fs::file_size(scratch.file("f100.ldtf")) > 0);
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(program.pid(), row.signal_number);
    const auto result = program.wait();
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, "error (200): program aborting due to " + row.event + " event\n");
    int outputs = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
      if (entry.path().extension() != ".ldtf") continue;
      ++outputs;
      const std::string bytes = read_file(entry.path().string());
      EXPECT_TRUE(whole_records(bytes)) << entry.path().filename();
    }
    EXPECT_GE(outputs, 1);
    EXPECT_LT(outputs, 40) << "the batch went on after the signal";
  }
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
      // The FILE is checked first, before the fill opens its output.
      {"fill", long_name, "", 43, "file name specification error", 5, long_name},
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
