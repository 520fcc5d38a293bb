// Outputs a run must leave alone: the file the console itself goes to, a file
// that is no regular file, and a file another run holds. Each row runs
// noctarix-cli; with NOCTARIX_WINDOWS_CLI naming noctarix-cli.exe, every row
// runs the Windows program under Wine too (its reports name files on drive
// Z:, where Wine shows the same folder and its FIFOs, sockets and devices).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
const std::string small_ies = std::string(NOCTARIX_FIXTURES) + "/small.ies";

// One build of the command line: the Linux program, or the Windows one
// under Wine.
struct Cli {
  std::string label;
  std::string program;
  std::vector<std::string> first_args;
  bool windows = false;

  testing_support::ProgramResult run(const ScratchFolder& folder,
                                     const std::vector<std::string>& args,
                                     const RunLimits& limits = {}) const {
    std::vector<std::string> all = first_args;
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::run_program(program, all, folder.path().string(), limits);
  }

  // The file's absolute name as the program's reports give it.
  std::string path_of(const ScratchFolder& folder, const std::string& name) const {
    std::string path = folder.file(name);
    if (windows) {
      path = "Z:" + path;
      std::replace(path.begin(), path.end(), '/', '\\');
    }
    return path;
  }
};

std::vector<Cli> clis() {
  std::vector<Cli> all = {{"linux", testing_support::build_program("noctarix-cli"), {}, false}};
  if (const char* windows_cli = std::getenv("NOCTARIX_WINDOWS_CLI")) {
    all.push_back({"wine", "/usr/bin/wine", {windows_cli}, true});
  }
  return all;
}

std::string open_failure(const std::string& path) {
  return "severe (30): open failure, unit 6, file " + path + "\n";
}

// Both inputs in a new folder: a.ldt to fill, a.ies to convert.
void put_inputs(const ScratchFolder& scratch) {
  fs::copy_file(small_ldt, scratch.file("a.ldt"));
  fs::copy_file(small_ies, scratch.file("a.ies"));
}

// Standard output or error led onto the output (as `>`, `>>`, `2>` or both
// do, or onto another name of it): the run is refused before its first
// console line, and the file keeps every byte it held.
TEST(OutputGuard, OutputThatIsTheConsolesOwnIsRefused) {
  const std::string line = " output file is the console's output: nothing written\r\n";
  struct Row {
    std::string name;
    std::vector<std::string> args;
    std::string output;   // the output's name
    std::string console;  // the name standard output or error are led to
    std::string before;   // the output's bytes before the run
    bool standard_output;
    bool standard_error;
    std::string out;  // when standard output is collected
    std::string err;  // when standard error is collected
  };
  const std::vector<Row> rows = {
      {"fill > a.ldtf",
       {"fill", "--quiet", "a.ldt"},
       "a.ldtf",
       "a.ldtf",
       "",
       true,
       false,
       "",
       "a.ldt: " + line},
      {"fill >> a.ldtf, with its banner",
       {"fill", "a.ldt"},
       "a.ldtf",
       "a.ldtf",
       "older\r\n",
       true,
       false,
       "",
       line},
      {"fill 2> a.ldtf",
       {"fill", "--quiet", "a.ldt"},
       "a.ldtf",
       "a.ldtf",
       "",
       false,
       true,
       "a.ldt: " + line,
       ""},
      {"fill > a.ldtf 2>&1",
       {"fill", "a.ldt"},
       "a.ldtf",
       "a.ldtf",
       "older\r\n",
       true,
       true,
       "",
       ""},
      {"convert >> a.ies.ldt",
       {"convert", "a.ies"},
       "a.ies.ldt",
       "a.ies.ldt",
       "older\r\n",
       true,
       false,
       "",
       line},
      {"convert > another name of a.ies.ldt",
       {"convert", "--quiet", "a.ies"},
       "a.ies.ldt",
       "console.txt",
       "older\r\n",
       true,
       false,
       "",
       "a.ies: " + line},
  };
  for (const Cli& cli : clis()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(cli.label + ": " + row.name);
      ScratchFolder scratch;
      put_inputs(scratch);
      write_file(scratch.file(row.output), row.before);
      if (row.console != row.output) {
        fs::create_hard_link(scratch.path() / row.output, scratch.path() / row.console);
      }
      RunLimits limits;
      if (row.standard_output) limits.output_to_file = scratch.file(row.console);
      if (row.standard_error) limits.error_to_file = scratch.file(row.console);
      const auto result = cli.run(scratch, row.args, limits);
      EXPECT_EQ(result.status, 1);
      if (!row.standard_output) {
        EXPECT_EQ(result.out, row.out);
      }
      if (!row.standard_error) {
        EXPECT_EQ(result.err, row.err);
      }
      EXPECT_EQ(read_file(scratch.file(row.output)), row.before);
    }
  }
}

// A unix socket bound at `path`; its descriptor is closed by the caller.
int bind_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// An output that is there and is no regular file ends the run before
// anything is written, and stays what it was: a FIFO nobody reads (where
// the records would vanish, or the run wait for ever), a socket, a device, a
// folder.
TEST(OutputGuard, OutputThatIsNoRegularFileIsConditionThirty) {
  enum class Kind { fifo, socket, device, folder };
  struct Row {
    std::string name;
    std::string operation;
    std::string output;
    Kind kind;
  };
  const Row rows[] = {
      {"fill onto a FIFO", "fill", "a.ldtf", Kind::fifo},
      {"convert onto a FIFO", "convert", "a.ies.ldt", Kind::fifo},
      {"fill onto a socket", "fill", "a.ldtf", Kind::socket},
      {"convert onto the null device", "convert", "a.ies.ldt", Kind::device},
      {"fill onto a folder", "fill", "a.ldtf", Kind::folder},
  };
  for (const Cli& cli : clis()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(cli.label + ": " + row.name);
      ScratchFolder scratch;
      put_inputs(scratch);
      const std::string output = scratch.file(row.output);
      int socket_fd = -1;
      switch (row.kind) {
        case Kind::fifo:
          ASSERT_EQ(::mkfifo(output.c_str(), 0666), 0);
          break;
        case Kind::socket:
          socket_fd = bind_socket(output);
          ASSERT_GE(socket_fd, 0);
          break;
        case Kind::device:
          fs::create_symlink("/dev/null", output);
          break;
        case Kind::folder:
          fs::create_directory(output);
          break;
      }
      const auto result =
          cli.run(scratch, {row.operation, "--quiet", row.operation == "fill" ? "a.ldt" : "a.ies"});
      if (socket_fd >= 0) ::close(socket_fd);
      EXPECT_EQ(result.status, 30);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, open_failure(cli.path_of(scratch, row.output)));
      const fs::file_status status = fs::symlink_status(output);
      const fs::file_type kinds[] = {fs::file_type::fifo, fs::file_type::socket,
                                     fs::file_type::symlink, fs::file_type::directory};
      EXPECT_EQ(status.type(), kinds[static_cast<int>(row.kind)]) << "the output was replaced";
    }
  }
}

// Holds the output as another run holds it: the exclusive lock of this
// system (flock), and a record lock over the whole file, which is how Wine
// shows a Windows program's lock to other processes and sees theirs.
class HeldOutput {
 public:
  explicit HeldOutput(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd_, F_SETLK, &whole) == 0;
  }
  ~HeldOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// A run whose output another run holds ends at once: its line, condition 30
// on unit 6, and the file as the other run has it. Once the other run lets
// go, the same run succeeds.
TEST(OutputGuard, OutputHeldByAnotherRunIsConditionThirty) {
  struct Row {
    std::string operation;
    std::string file;
    std::string output;
  };
  const Row rows[] = {{"fill", "a.ldt", "a.ldtf"}, {"convert", "a.ies", "a.ies.ldt"}};
  for (const Cli& cli : clis()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(cli.label + ": " + row.operation);
      ScratchFolder scratch;
      put_inputs(scratch);
      const std::string output = scratch.file(row.output);
      write_file(output, "being written\r\n");
      {
        const HeldOutput other_run(output);
        ASSERT_TRUE(other_run.held());
        const auto result = cli.run(scratch, {row.operation, "--quiet", row.file});
        EXPECT_EQ(result.status, 30);
        EXPECT_EQ(result.out, row.file + ":  output file is in use by another run\r\n");
        EXPECT_EQ(result.err, open_failure(cli.path_of(scratch, row.output)));
        EXPECT_EQ(read_file(output), "being written\r\n");
      }
      const auto result = cli.run(scratch, {row.operation, "--quiet", row.file});
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_NE(read_file(output), "being written\r\n");
    }
  }
}

}  // namespace
