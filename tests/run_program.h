// Runs a program of the build as a child process in a given folder.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "privileges.h"

namespace testing_support {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

inline std::string build_program(const std::string& name) {
  return std::string(NOCTARIX_BUILD_DIR) + "/" + name;
}

struct RunLimits {
  rlim_t address_space = 0;            // bytes; 0 for no limit
  rlim_t file_size = 0;                // bytes a file may grow to; 0 for no limit
  bool file_modes_bind = false;        // root too is held to file modes
  std::vector<int> closed{};           // of standard input, output and error
  bool output_to_closed_pipe = false;  // standard output a pipe nobody reads
  // Standard output or error appended to this file instead of collected, as
  // a shell's `>>` does ("" to collect them).
  std::string output_to_file{};
  std::string error_to_file{};
};

// A program started and not yet waited for.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder, const RunLimits& limits)
      : capture_(std::make_unique<ScratchFolder>()) {
    const std::string out_path = capture_->file("stdout");
    const std::string err_path = capture_->file("stderr");
    int pipe_ends[2] = {-1, -1};
    if (limits.output_to_closed_pipe && ::pipe(pipe_ends) != 0) return;
    pid_ = ::fork();
    if (pid_ != 0) {
      if (pipe_ends[0] >= 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
      }
      return;
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::alarm(120);  // a hang ends as a failed run
    ::signal(SIGPIPE, SIG_DFL);
    const int in = ::open("/dev/null", O_RDONLY);
    constexpr int appending = O_WRONLY | O_CREAT | O_APPEND;
    const int out = limits.output_to_closed_pipe ? pipe_ends[1]
                    : !limits.output_to_file.empty()
                        ? ::open(limits.output_to_file.c_str(), appending, 0666)
                        : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (limits.output_to_closed_pipe) ::close(pipe_ends[0]);
    const int err = !limits.error_to_file.empty()
                        ? ::open(limits.error_to_file.c_str(), appending, 0666)
                        : ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (limits.address_space != 0) {
      const rlimit limit{limits.address_space, limits.address_space};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (limits.file_size != 0) {
      const rlimit limit{limits.file_size, limits.file_size};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limits.file_modes_bind && !drop_file_mode_override()) ::_exit(126);
    for (int fd : limits.closed) ::close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }

  pid_t pid() const { return pid_; }

  ProgramResult wait() {
    int wait_status = 0;
    ::waitpid(pid_, &wait_status, 0);
    ProgramResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = read_file(capture_->file("stdout"));
    result.err = read_file(capture_->file("stderr"));
    return result;
  }

 private:
  std::unique_ptr<ScratchFolder> capture_;
  pid_t pid_ = -1;
};

// Runs `program args...` with the working directory `folder`; standard input
// is empty, standard output and error are collected.
inline ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& folder, RunLimits limits = {}) {
  return RunningProgram(program, args, folder, limits).wait();
}

}  // namespace testing_support
