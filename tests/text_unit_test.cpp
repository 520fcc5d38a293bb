/*
 * Tests of the text units, numbered channels to files: reading records that end at LF with or
 * without CR, writing CRLF records, trimming file names, mapping open failures to condition
 * numbers, the command line's stricter rules, and how failed runs and interrupts end. Units and
 * unit rules are process-wide, so each test closes or disconnects its units, and the test that
 * changes the rules puts the defaults back. `condition_of` turns a thrown `IoFailure` into its
 * number. `run_child` forks for cases that end the process or install handlers, then checks the
 * exit status, standard error and files left behind.
 */
#include "textio/text_unit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "privileges.h"
#include "textio/run_end.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;
using textio::IoFailure;

// Reads every record of the file through unit 5, closes it, and returns the records as strings.
// Each view is copied before the next read, so the list does not depend on the unit after the
// close.
std::vector<std::string> all_records(const std::string& path) {
  textio::TextUnit& unit = textio::open_text_unit(5, path);
  std::vector<std::string> records;
  std::string_view record;
  while (unit.next_record(record)) records.emplace_back(record);
  textio::close_text_unit(5);
  return records;
}

// Returns the condition number of the `IoFailure` the action throws, or 0 when it throws none.
// Both paths disconnect every unit, so a unit the action opened does not carry over into the next
// check that opens the same number.
int condition_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const IoFailure& failure) {
    textio::disconnect_all_units();
    return textio::number_of(failure.condition);
  }
  textio::disconnect_all_units();
  return 0;
}

// What `run_child` gathers: the child's exit code, or -1 when it did not exit normally (for
// example, ended by a signal).
struct ChildResult {
  int status = -1;
  std::string stderr_text;
};

// Runs the action in a child process (held to file modes even as root when
// `file_modes_bind`, so that file permissions count) and collects its exit status
// and standard error.
ChildResult run_child(const ScratchFolder& scratch, const std::function<int()>& action,
                      bool file_modes_bind = false) {
  // The child's standard error goes to this file in the scratch folder, and the parent reads it
  // back after the wait.
  const std::string err_path = scratch.file("child.stderr");
  pid_t pid = ::fork();
  // The child ends with `_exit` and the action's value as its status, so it never returns into the
  // test framework or runs its exit-time cleanup.
  if (pid == 0) {
    int fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(fd, STDERR_FILENO);
    // Status 100 tells that the child could not drop the override of file modes, as distinct from
    // any value the action returns.
    if (file_modes_bind && !testing_support::drop_file_mode_override()) ::_exit(100);
    ::_exit(action());
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  ChildResult result;
  // Only a normal exit gives a status; a child killed by a signal gives -1.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.stderr_text = read_file(err_path);
  return result;
}

TEST(TextUnit, RecordsEndAtLfWithOrWithoutCr) {
  ScratchFolder scratch;
  const std::string path = scratch.file("in.txt");
  write_file(path, "a\r\nb\n\nc\rd\r\n   \r\nlast");
  // The CR is dropped only right before an LF, so "c\rd" stays one record. Blank records are kept
  // as they are, and text after the last LF is a record too.
  EXPECT_EQ(all_records(path), (std::vector<std::string>{"a", "b", "", "c\rd", "   ", "last"}));
  // A record holding only the control-Z byte ends the reading, so "more" is never returned.
  write_file(path, "x\r\n\x1a\r\nmore\r\n");
  EXPECT_EQ(all_records(path), std::vector<std::string>{"x"});
  write_file(path, "");
  EXPECT_TRUE(all_records(path).empty());
}

TEST(TextUnit, LongRecordsSpanTheReadBuffer) {
  ScratchFolder scratch;
  const std::string path = scratch.file("long.txt");
  // 200000 bytes are more than one read brings in, yet the record comes back whole.
  const std::string long_line(200000, 'q');
  write_file(path, long_line + "\r\nend\n");
  EXPECT_EQ(all_records(path), (std::vector<std::string>{long_line, "end"}));
}

// Records that end just before, on and just after a power-of-two offset, so
// that a read of the file ends inside a record, between its CR and its LF or
// just after its LF, whatever the size of the reads.
TEST(TextUnit, RecordsCutByAReadKeepTheirEnds) {
  ScratchFolder scratch;
  const std::string path = scratch.file("cut.txt");
  for (const std::size_t offset : {std::size_t{1} << 16, std::size_t{1} << 20}) {
    for (std::size_t before = 0; before < 4; ++before) {
      // With offset 65536 and before 0, the first record has 65535 bytes. Its CR is then the last
      // byte before the offset and its LF the first byte at it. Each `before` moves that split one
      // byte earlier.
      const std::string first(offset - before - 1, 'p');
      // The control-Z record ends the reading, so "after" must not appear.
      write_file(path, first + "\r\n12.50\r\n\x1a\r\nafter\r\n");
      EXPECT_EQ(all_records(path), (std::vector<std::string>{first, "12.50"}))
          << offset << " " << before;
    }
  }
}

TEST(TextUnit, FirstRecordCutsTheFileAndNoRecordKeepsIt) {
  ScratchFolder scratch;
  const std::string path = scratch.file("out.txt");
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "old line " + std::to_string(i) + "\n";
  write_file(path, hundred);

  // Opening a unit and closing it without writing leaves the old hundred lines untouched.
  textio::open_text_unit(6, path);
  textio::close_text_unit(6);
  EXPECT_EQ(read_file(path), hundred);

  textio::TextUnit& unit = textio::open_text_unit(6, path);
  // The first write cuts the file, so none of the old lines remain, and every record, even an
  // empty one, ends with CRLF.
  unit.write_record("one");
  unit.write_record("");
  unit.write_record("three");
  textio::close_text_unit(6);
  EXPECT_EQ(read_file(path), "one\r\n\r\nthree\r\n");
}

TEST(TextUnit, ManyRecordsAllArrive) {
  ScratchFolder scratch;
  const std::string path = scratch.file("many.txt");
  textio::TextUnit& unit = textio::open_text_unit(6, path);
  std::string expected;
  // 50000 records in order check that none is lost or repeated at the buffer's refills.
  for (int i = 0; i < 50000; ++i) {
    unit.write_record(std::to_string(i));
    expected += std::to_string(i) + "\r\n";
  }
  textio::close_text_unit(6);
  EXPECT_EQ(read_file(path), expected);
}

// Records of one length written together arrive as written one at a time,
// across the 64 KiB buffer, for lengths copied in their different ways.
TEST(TextUnit, RecordsOfOneLengthAllArrive) {
  ScratchFolder scratch;
  const std::string path = scratch.file("fixed.txt");
  for (const std::size_t length : {1, 3, 4, 7, 8, 13, 16, 17, 40}) {
    SCOPED_TRACE(length);
    std::string texts;
    std::string expected = "head\r\n";
    // The records are added until the text holds at least 150000 bytes, well past the 64 KiB
    // buffer. Since every record has exactly `length` bytes, the total is a multiple of it.
    for (int i = 0; texts.size() < 150000; ++i) {
      std::string record = std::to_string(i * 7919);
      // The number is cut or padded to `length` with a letter that changes with i. For length 8
      // and i = 1: "7919" becomes "7919bbbb".
      record.resize(length, static_cast<char>('a' + i % 26));
      texts += record;
      expected += record + "\r\n";
    }
    textio::TextUnit& unit = textio::open_text_unit(6, path);
    unit.write_record("head");
    unit.write_records_of_length(texts, length);
    // An empty text writes no record at all: `expected` holds no extra line for it.
    unit.write_records_of_length(std::string_view(), length);
    textio::close_text_unit(6);
    EXPECT_EQ(read_file(path), expected);
  }
}

TEST(TextUnit, MissingFileIsCreatedAndEndsAtFirstRead) {
  ScratchFolder scratch;
  const std::string path = scratch.file("absent.ldt");
  try {
    // The blanks around the name are trimmed under the default rules, so the failure reports the
    // bare path.
    textio::TextUnit& unit = textio::open_text_unit(5, "  " + path + "  ");
    std::string_view record;
    if (!unit.next_record(record)) unit.fail(textio::IoCondition::end_of_file);
    FAIL() << "read a record from an empty file";
  } catch (const IoFailure& failure) {
    // An absent input is created empty under the default rules, and the first read meets end of
    // file: condition 24, reported with unit 5 and the path.
    EXPECT_EQ(textio::number_of(failure.condition), 24);
    EXPECT_EQ(failure.unit, 5);
    EXPECT_EQ(failure.path, path);
  }
  textio::disconnect_all_units();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(read_file(path), "");
}

TEST(TextUnit, NamesKeepInnerBlanks) {
  EXPECT_EQ(textio::take_file_name("  lamp.ldt  "), "lamp.ldt");
  EXPECT_EQ(textio::take_file_name("lamp.ies    .ldt"), "lamp.ies    .ldt");
  // The name ends at its first NUL, and what follows is ignored, blanks included. A NUL at the
  // start gives an empty name.
  EXPECT_EQ(textio::take_file_name(std::string("ab\0\0  ", 6)), "ab");
  EXPECT_EQ(textio::take_file_name(std::string("\0\0f   ", 6)), "");
  EXPECT_EQ(textio::take_file_name("      "), "");
}

TEST(TextUnit, RewindReadsTheSameFileEvenWhenItsNameIsReplaced) {
  ScratchFolder scratch;
  const std::string path = scratch.file("a.ldt");
  write_file(path, "first\r\nsecond\r\n");
  textio::TextUnit& unit = textio::open_text_unit(5, path);
  std::string_view record;
  ASSERT_TRUE(unit.next_record(record));
  ASSERT_TRUE(unit.next_record(record));
  write_file(scratch.file("other"), "replaced\r\n");
  // The name now belongs to another file, yet the rewound unit still reads the lines of the file
  // it opened.
  std::filesystem::rename(scratch.file("other"), path);
  unit.rewind();
  ASSERT_TRUE(unit.next_record(record));
  EXPECT_EQ(record, "first");
  textio::disconnect_all_units();
}

// The command line's rules: names exactly as given, an input that must be an
// existing regular file, and an empty output it created removed when the run
// does not succeed.
TEST(TextUnit, StrictRulesForBatches) {
  ScratchFolder scratch;
  // Under these rules the name keeps its blanks, a missing or non-regular input is refused, and an
  // empty output the run created is removed when the run fails.
  textio::set_unit_rules(
      {.exact_names = true, .input_must_exist = true, .remove_empty_created_output = true});
  write_file(scratch.file("a.ldt"), "x\r\n");
  EXPECT_EQ(textio::take_file_name(" a.ldt "), " a.ldt ");
  // A missing input fails with 29 and, unlike under the defaults, is not created.
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(5, scratch.file("absent.ldt")); }), 29);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("absent.ldt")));
  // A folder, and a device such as /dev/null, are not regular files: 30.
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(5, scratch.path().string()); }), 30);
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(5, "/dev/null"); }), 30);

  textio::open_text_unit(6, scratch.file("made.ldtf"));
  // `false` disconnects the units as a run that did not succeed. The file it created and left
  // empty is removed.
  textio::disconnect_all_units(false);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("made.ldtf")));
  // A file that was there before stays, even when nothing is written to it.
  textio::open_text_unit(6, scratch.file("a.ldt"));
  textio::disconnect_all_units(false);
  EXPECT_EQ(read_file(scratch.file("a.ldt")), "x\r\n");
  // A created file that received a record stays.
  textio::open_text_unit(6, scratch.file("written.ldtf")).write_record("kept");
  textio::disconnect_all_units(false);
  EXPECT_EQ(read_file(scratch.file("written.ldtf")), "kept\r\n");
  // Puts the default rules back, since the rules are process-wide and later tests rely on them.
  textio::set_unit_rules({});
}

TEST(TextUnit, OpenFailuresMapToConditions) {
  ScratchFolder scratch;
  // A name inside a folder that does not exist, and a name of only blanks (empty once trimmed),
  // both give 29.
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(6, scratch.file("no/such/dir/x")); }), 29);
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(6, "            "); }), 29);
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(6, scratch.path().string()); }), 30);
  // A name component of 300 characters gives 43.
  EXPECT_EQ(condition_of([&] { textio::open_text_unit(6, scratch.file(std::string(300, 'n'))); }),
            43);
}

TEST(TextUnit, ReadOnlyFileReadsButFailsOnWrite) {
  ScratchFolder scratch;
  // The folder is opened to all, so only the file's own modes stop the write.
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
  const std::string path = scratch.file("locked.ldt");
  write_file(path, "kept\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Run in a child held to file modes, so that even root cannot write the read-only file.
  ChildResult result = run_child(
      scratch,
      [&] {
        try {
          textio::TextUnit& unit = textio::open_text_unit(6, path);
          std::string_view record;
          // Status 1 means the read-only file could not be read back; the write after it must then
          // fail.
          if (!unit.next_record(record) || record != "kept") return 1;
          unit.write_record("lost");
        } catch (const IoFailure& failure) {
          // `end_failed_run` writes the severe line to standard error, and its condition number
          // becomes the exit status.
          return textio::number_of(textio::end_failed_run(failure).condition);
        }
        // Status 2 means the write to the read-only file did not fail.
        return 2;
      },
      true);
  EXPECT_EQ(result.status, 47);
  EXPECT_EQ(result.stderr_text, "severe (47): write to READONLY file, unit 6, file " + path + "\n");
  EXPECT_EQ(read_file(path), "kept\r\n");
}

TEST(TextUnit, FailedRunReportsAndKeepsWrittenRecords) {
  ScratchFolder scratch;
  const std::string out = scratch.file("out.ldt");
  const std::string in = scratch.file("missing.ldt");
  ChildResult result = run_child(scratch, [&] {
    try {
      textio::TextUnit& output = textio::open_text_unit(6, out);
      output.write_record("first");
      output.write_record("second");
      // The missing input is created empty under the default rules, so the read fails with end of
      // file (24) rather than on the open.
      textio::TextUnit& input = textio::open_text_unit(5, in);
      textio::read_text_field(input);
    } catch (const IoFailure& failure) {
      return textio::number_of(textio::end_failed_run(failure).condition);
    }
    return 99;
  });
  EXPECT_EQ(result.status, 24);
  EXPECT_EQ(result.stderr_text, "severe (24): end-of-file during read, unit 5, file " + in + "\n");
  // The records written to unit 6 before the failure are in the file.
  EXPECT_EQ(read_file(out), "first\r\nsecond\r\n");
}

TEST(TextUnit, ConsoleInterruptsWriteOutRecordsAndEnd) {
  struct Row {
    int signal_number;
    int status;
    std::string event;
  };
  // Each signal's status comes from the list given to `install_interrupts`, in the order
  // control-C, control-BREAK, window-CLOSE, SIGTERM, as the rows expect.
  const Row rows[] = {{SIGINT, 0, "control-C"},
                      {SIGQUIT, 1, "control-BREAK"},
                      {SIGHUP, 2, "window-CLOSE"},
                      {SIGTERM, 143, "SIGTERM"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    ScratchFolder scratch;
    const std::string out = scratch.file("out.ldt");
    write_file(out, "older content that must go\r\nand more\r\n");
    ChildResult result = run_child(scratch, [&] {
      textio::install_interrupts({0, 1, 2, 143});
      textio::TextUnit& output = textio::open_text_unit(6, out);
      output.write_record("kept 1");
      output.write_record("kept 2");
      ::raise(row.signal_number);
      // Reached only when the handler did not end the process; 99 then fails the status check.
      return 99;
    });
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.stderr_text, "error (200): program aborting due to " + row.event + " event\n");
    EXPECT_EQ(read_file(out), "kept 1\r\nkept 2\r\n");
  }
}

// An interrupt keeps the same rule as a run that does not succeed: under the
// command line's rules the output this run created goes while it is still
// empty (as during the fill's first pass); a file that was there before, or
// that holds records, stays, and the dialog's rules keep every file.
TEST(TextUnit, InterruptRemovesTheEmptyOutputItCreated) {
  struct Row {
    std::string name;
    bool batch_rules;
    std::string before;  // "(none)": the output does not exist yet
    std::vector<std::string> records;
    std::string after;  // "(none)": the output is gone
  };
  const Row rows[] = {
      {"created, still empty", true, "(none)", {}, "(none)"},
      {"created, with records", true, "(none)", {"kept"}, "kept\r\n"},
      {"there before", true, "older\r\n", {}, "older\r\n"},
      {"there before and empty", true, "", {}, ""},
      {"created under the dialog's rules", false, "(none)", {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder scratch;
    const std::string out = scratch.file("out.ldtf");
    const std::string in = scratch.file("in.ldt");
    write_file(in, "1\r\n");
    if (row.before != "(none)") write_file(out, row.before);
    ChildResult result = run_child(scratch, [&] {
      // Under the command line's rules only an empty output that this run created is removed. The
      // dialog's rules (false) remove nothing.
      textio::set_unit_rules({.remove_empty_created_output = row.batch_rules});
      textio::install_interrupts({0, 1, 2, 143});
      textio::TextUnit& output = textio::open_text_unit(6, out);
      // An input is open too, to show that the interrupt never removes it.
      textio::open_text_unit(5, in);
      for (const std::string& record : row.records) output.write_record(record);
      ::raise(SIGTERM);
      return 99;
    });
    EXPECT_EQ(result.status, 143);
    if (row.after == "(none)") {
      EXPECT_FALSE(std::filesystem::exists(out));
    } else {
      EXPECT_EQ(read_file(out), row.after);
    }
    EXPECT_EQ(read_file(in), "1\r\n");
  }
}

// The interrupt handler never waits on standard error: with standard error a
// pipe that nobody reads and that is full, the process still ends with the
// interrupt's status; with room in the pipe, the line is there.
TEST(TextUnit, InterruptLineNeverWaitsOnStandardError) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "a full pipe" : "a pipe with room");
    ScratchFolder scratch;
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
    if (full) {
      const std::string block(4096, 'x');
      // Writes of 4096 bytes to the non-blocking pipe go on until one is refused. A write of that
      // size is refused when less than it fits, so single bytes then fill what is left.
      while (::write(pipe_ends[1], block.data(), block.size()) > 0) {
      }
      ::write(pipe_ends[1], "x", 1);
      while (::write(pipe_ends[1], "x", 1) > 0) {
      }
    }
    ::fcntl(pipe_ends[1], F_SETFL, 0);
    ChildResult result = run_child(scratch, [&] {
      ::alarm(30);  // a handler that waits ends here instead
      ::dup2(pipe_ends[1], STDERR_FILENO);
      textio::install_interrupts({0, 1, 2, 143});
      ::raise(SIGTERM);
      return 99;
    });
    ::close(pipe_ends[1]);
    EXPECT_EQ(result.status, 143);
    std::string tail;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer.data(), buffer.size())) > 0;) {
      tail.append(buffer.data(), static_cast<std::size_t>(n));
      // Only the last 100 bytes are kept: the full pipe holds thousands of 'x' before any line.
      if (tail.size() > 100) tail.erase(0, tail.size() - 100);
    }
    ::close(pipe_ends[0]);
    const std::string line = "error (200): program aborting due to SIGTERM event\n";
    // The line must be at the end exactly when the pipe had room, and the status is 143 in both
    // cases.
    EXPECT_EQ(tail.size() >= line.size() && tail.substr(tail.size() - line.size()) == line, !full);
  }
}

}  // namespace
