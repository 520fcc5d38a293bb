// The platform calls that guard an output on POSIX systems: the identities
// of the standard streams, the run's lock on its output, and the interrupt
// handler's write to standard error.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "textio/platform.h"

namespace textio::platform {

FileIdentity standard_stream_identity(StandardStream stream) noexcept {
  struct stat info {};
  const int fd = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
}

// Each piece goes out only once poll finds room for it; a piece of at most
// PIPE_BUF bytes then fits without waiting.
void write_standard_error_without_waiting(const char* data, std::size_t size) noexcept {
  while (size > 0) {
    pollfd ready{STDERR_FILENO, POLLOUT, 0};
    const int found = ::poll(&ready, 1, 0);
    if (found < 0 && errno == EINTR) continue;
    if (found != 1 || (ready.revents & POLLOUT) == 0) return;
    const std::size_t piece = size < PIPE_BUF ? size : PIPE_BUF;
    const ssize_t n = ::write(STDERR_FILENO, data, piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

LockResult lock_exclusively(FileHandle handle) noexcept {
  for (;;) {
    if (::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0) return LockResult::held;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? LockResult::in_use : LockResult::held;
  }
}

}  // namespace textio::platform
