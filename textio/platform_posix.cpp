// The platform layer on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "textio/platform.h"

namespace textio::platform {
namespace {

constexpr std::size_t max_path_length = 256;
constexpr int open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int fd_of(FileHandle handle) { return static_cast<int>(handle); }

IoCondition condition_of_open_error(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return IoCondition::permission_denied;
    case ENOENT:
    case ENOTDIR:
      return IoCondition::file_not_found;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return IoCondition::file_name_error;
    default:
      return IoCondition::open_failure;
  }
}

bool writing_refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

bool write_all(int fd, const char* data, std::size_t size, bool at_offset, off_t offset) noexcept {
  while (size > 0) {
    const ssize_t n = at_offset ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

InterruptHandler interrupt_handler = nullptr;

extern "C" void on_signal(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      interrupt_handler(Interrupt::control_c);
      break;
    case SIGQUIT:
      interrupt_handler(Interrupt::control_break);
      break;
    case SIGHUP:
      interrupt_handler(Interrupt::window_close);
      break;
    default:
      interrupt_handler(Interrupt::terminate);
      break;
  }
}

}  // namespace

OpenedFile open_file(const std::string& name, OpenRequest request) {
  OpenedFile file;
  int fd = ::open(name.c_str(), O_RDWR | open_flags);
  if (fd < 0 && errno == ENOENT && request.create_missing) {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | open_flags, 0666);
    if (fd >= 0) {
      file.created = true;
    } else if (errno == EEXIST) {
      fd = ::open(name.c_str(), O_RDWR | open_flags);
    }
  }
  const int first_error = errno;
  if (fd < 0 && writing_refused(first_error)) {
    fd = ::open(name.c_str(), O_RDONLY | open_flags);
    file.read_only = fd >= 0;
    // A file that could not be created for want of permission is refused
    // for that reason, not because it is still missing.
    if (fd < 0 && errno == ENOENT) errno = first_error;
  }
  if (fd < 0) {
    file.failure = condition_of_open_error(errno);
    return file;
  }
  struct stat info {};
  file.regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (request.regular_only && !file.regular) {
    ::close(fd);
    file.failure = IoCondition::open_failure;
    return file;
  }
  const int status_flags = ::fcntl(fd, F_GETFL);
  if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  file.handle = fd;
  return file;
}

void close_file(FileHandle handle) noexcept {
  if (handle != no_file) ::close(fd_of(handle));
}

std::int64_t read_bytes(FileHandle handle, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_of(handle), buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool seek_to_start(FileHandle handle) { return ::lseek(fd_of(handle), 0, SEEK_SET) == 0; }

bool write_bytes(FileHandle handle, const char* data, std::size_t size, bool at_offset,
                 std::int64_t offset) noexcept {
  return write_all(fd_of(handle), data, size, at_offset, static_cast<off_t>(offset));
}

bool cut_file(FileHandle handle, std::int64_t size) noexcept {
  return ::ftruncate(fd_of(handle), static_cast<off_t>(size)) == 0;
}

FileIdentity identity_of(FileHandle handle) {
  struct stat info {};
  if (::fstat(fd_of(handle), &info) != 0) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
}

void remove_if_empty(const std::string& name, const FileIdentity& identity) noexcept {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || info.st_size != 0) return;
  const FileIdentity now{static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino), true};
  if (now == identity) ::unlink(name.c_str());
}

std::string absolute_path(const std::string& name) {
  std::string path;
  if (!name.empty() && name.front() == '/') {
    path = name;
  } else {
    std::array<char, 4096> cwd{};
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return name;
    path = cwd.data();
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
  }
  return path.size() > max_path_length ? name : path;
}

void write_standard_output(const char* data, std::size_t size) noexcept {
  write_all(STDOUT_FILENO, data, size, false, 0);
}

void write_standard_error(const char* data, std::size_t size) noexcept {
  write_all(STDERR_FILENO, data, size, false, 0);
}

void prepare_process() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      // The lowest free descriptor: this one, since those below are open.
      if (::open("/dev/null", O_RDWR) < 0) ::_exit(127);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  // A file-size limit makes a write fail (condition 38) instead of ending
  // the process.
  ::signal(SIGXFSZ, SIG_IGN);
}

void install_interrupt_handler(InterruptHandler handler) {
  interrupt_handler = handler;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  const int signals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
  for (int signal_number : signals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : signals) ::sigaction(signal_number, &action, nullptr);
}

void exit_now(int status) noexcept { ::_exit(status); }

}  // namespace textio::platform
