// Runs an operation on arbitrary bytes as the command line would, in a
// scratch folder, with the console sent to /dev/null.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "textio/platform.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace fuzz_support {

// Outputs stop at this size: the fuzzer looks for faults, and a small file
// may legitimately ask for millions of zero lines. A write beyond it fails
// as a full disk does (condition 38).
constexpr rlim_t max_output_bytes = 4u << 20;

inline std::string scratch_file(const char* name) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/noctarix-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    textio::platform::prepare_process();
    const rlimit limit{max_output_bytes, max_output_bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    textio::set_unit_rules(
        {.exact_names = true, .input_must_exist = true, .remove_empty_created_output = true});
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

// Runs an operation as the command line does; every end but a crash is fine,
// and the units are left closed.
template <typename Body>
void run(Body body) {
  static_cast<void>(textio::run_guarded(body));
}

}  // namespace fuzz_support
