// The platform layer on POSIX systems.
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "textio/platform.h"

namespace textio::platform {
namespace {

// O_NONBLOCK keeps the open from waiting for the other end of a FIFO, and attempt_of clears it
// once the descriptor exists. O_CLOEXEC keeps the descriptor out of programs run later, and
// O_NOCTTY keeps a terminal from becoming the process's controlling terminal.
constexpr int open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int fd_of(FileHandle handle) { return static_cast<int>(handle); }

// Used both for failed opens and for rename_replacing. Any errno not listed here maps to the
// general open_failure.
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

// ETXTBSY counts too: it is the refusal to write a file that is being run as a program.
bool writing_refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

// The attempt an open call made: its descriptor, made blocking (the open does
// not wait on a FIFO), or its refusal.
OpenAttempt attempt_of(int fd) {
  if (fd < 0) {
    // errno is copied at once, before any later call can overwrite it.
    const int error = errno;
    OpenError kind = OpenError::other;
    if (error == ENOENT) kind = OpenError::missing;
    if (error == EEXIST) kind = OpenError::exists;
    // This check comes last, so a refusal to write decides the kind over the two checks above.
    if (writing_refused(error)) kind = OpenError::writing_refused;
    return {no_file, kind, condition_of_open_error(error)};
  }
  const int status_flags = ::fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor is left non-blocking. The condition field is ignored for a
  // valid handle.
  if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  return {fd, OpenError::none, IoCondition::open_failure};
}

FileIdentity identity_from(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
}

// Loops over short writes. The offset moves with the data, so a partial pwrite goes on where it
// stopped. EINTR is retried, and any other error gives false.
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

// install_interrupt_handler sets this before it calls sigaction, so a signal that arrives just
// after installation finds it set.
InterruptHandler interrupt_handler = nullptr;

// Only the four signals that install_interrupt_handler registers come here. SIGTERM takes the
// default branch.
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

OpenAttempt open_existing(const std::string& name, Access access) {
  return attempt_of(
      ::open(name.c_str(), (access == Access::read_write ? O_RDWR : O_RDONLY) | open_flags));
}

OpenAttempt create_new(const std::string& name) {
  return attempt_of(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | open_flags, 0666));
}

bool is_regular(FileHandle handle) {
  struct stat info {};
  return ::fstat(fd_of(handle), &info) == 0 && S_ISREG(info.st_mode);
}

void close_file(FileHandle handle) noexcept {
  if (handle != no_file) ::close(fd_of(handle));
}

// Passes through read's result unchanged: 0 at the end of the file, -1 on an error other than
// EINTR.
std::int64_t read_bytes(FileHandle handle, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_of(handle), buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// lseek returns the new offset, so 0 means success.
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
  return identity_from(info);
}

FileStatus status_of(const std::string& name) noexcept {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return {};
  return {true, identity_from(info), static_cast<std::int64_t>(info.st_size)};
}

void remove_file(const std::string& name) noexcept { ::unlink(name.c_str()); }

PathKind path_kind(const std::string& name) noexcept {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return PathKind::missing;
  return S_ISREG(info.st_mode) ? PathKind::regular : PathKind::other;
}

std::optional<IoCondition> rename_replacing(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return std::nullopt;
  return condition_of_open_error(errno);
}

// Nothing is normalised: with the working directory "/home/x", the name "a.txt" becomes
// "/home/x/a.txt", and "../a" becomes "/home/x/../a". With the working directory "/", no second
// slash is added. If getcwd fails, for example because the path is longer than 4096 bytes, the
// name comes back as it is.
std::string absolute_path(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  std::array<char, 4096> cwd{};
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return name;
  std::string path = cwd.data();
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

// With argc 0 both ends are argv, which gives an empty list.
std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void write_standard_output(const char* data, std::size_t size) noexcept {
  write_all(STDOUT_FILENO, data, size, false, 0);
}

void write_standard_error(const char* data, std::size_t size) noexcept {
  write_all(STDERR_FILENO, data, size, false, 0);
}

void prepare_process() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The checks go from 0 up to 2, so a closed descriptor is refilled before the next one is
    // looked at. If /dev/null cannot be opened, the process ends with status 127.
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
  // While the handler runs, all four signals are blocked, so a second interrupt waits until the
  // first handler call returns.
  for (int signal_number : signals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : signals) ::sigaction(signal_number, &action, nullptr);
}

void exit_now(int status) noexcept { ::_exit(status); }

// saved_ in InterruptsHeld must hold a whole sigset_t.
static_assert(sizeof(sigset_t) <= 128);

// Blocks every signal that can be blocked in the calling thread. A thread created with pthreads
// inherits this mask, so helper threads start with every signal blocked. The destructor puts back
// the old mask, and a signal left pending then arrives.
InterruptsHeld::InterruptsHeld() noexcept {
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, reinterpret_cast<sigset_t*>(saved_));
}

InterruptsHeld::~InterruptsHeld() {
  ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}

// Example: with a mapping that starts 1 MiB past a 2 MiB boundary, the first 1 MiB is unmapped
// before `aligned` and the last 1 MiB after aligned + bytes. A mapping that is already aligned
// loses only the whole extra 2 MiB at its end.
void* take_large_memory(std::size_t bytes) noexcept {
  // Mapped with room to align it, the parts before and after the aligned
  // range given back at once.
  const std::size_t mapped = bytes + large_page_size;
  void* const base =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t aligned =
      (start + large_page_size - 1) & ~(std::uintptr_t{large_page_size} - 1);
  if (aligned > start) ::munmap(base, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + bytes)
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* const memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Advice only: without large pages the memory is the same, only slower to fill.
  ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  return memory;
}

void release_large_memory(void* memory, std::size_t bytes) noexcept {
  // `bytes` must be the size given to take_large_memory, since only the aligned range is still
  // mapped.
  if (memory != nullptr) ::munmap(memory, bytes);
}

}  // namespace textio::platform
