// Runs an operation on arbitrary bytes as the command line would, in a
// scratch folder, with the console sent to /dev/null.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "textio/io_failure.h"
#include "textio/text_unit.h"

namespace fuzz_support {

// Outputs larger than this many lines are not written: the fuzzer looks for
// faults, and a file may legitimately ask for billions of zero lines.
constexpr std::int64_t max_output_lines = 100000;

inline std::string scratch_file(const char* name) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/noctarix-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    return std::string(made == nullptr ? "/tmp" : made);
  }();
  return folder + "/" + name;
}

inline void write_input(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  ::close(fd);
}

// Runs the body; every end but a crash is fine, and units are left closed.
template <typename Body>
void run(Body body) {
  try {
    body();
  } catch (const textio::RunStopped&) {
  } catch (const textio::IoFailure&) {
  }
  textio::disconnect_all_units();
}

}  // namespace fuzz_support
