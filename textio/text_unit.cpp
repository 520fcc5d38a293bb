#include "textio/text_unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "textio/io_failure.h"

namespace textio {
namespace {

constexpr std::size_t read_chunk = 64 * 1024;
constexpr std::size_t write_capacity = 64 * 1024;
constexpr std::size_t max_path_length = 256;

// What an interrupt needs to write out a unit's pending records. The handler
// runs on the same thread as the writer, so every update is ordered such that
// the handler, arriving between any two of them, writes the right bytes:
// records are copied in before `committed` grows, and `committed` drops to 0
// before `offset` moves past the bytes just written.
struct PendingWrites {
  std::atomic<int> fd{-1};
  std::atomic<bool> positioned{false};  // pwrite at `offset`, else plain write
  std::unique_ptr<char[]> buffer;
  std::atomic<std::size_t> committed{0};
  std::atomic<off_t> offset{0};
};

struct UnitSlot {
  TextUnit unit;
  PendingWrites pending;
  bool connected = false;
};

std::array<UnitSlot, max_unit_number + 1>& unit_table() {
  static std::array<UnitSlot, max_unit_number + 1> table;
  return table;
}

std::atomic<bool> console_quiet{false};

UnitSlot& slot(int number) { return unit_table().at(static_cast<std::size_t>(number)); }

// Writes all bytes; false on failure. Async-signal-safe.
bool write_all(int fd, const char* data, std::size_t size, bool positioned, off_t offset) {
  while (size > 0) {
    ssize_t n = positioned ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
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

// Writes out a slot's pending records from inside a signal handler.
void flush_from_handler(PendingWrites& pending) {
  int fd = pending.fd.load(std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  std::size_t size = pending.committed.load(std::memory_order_relaxed);
  if (fd < 0 || size == 0) return;
  write_all(fd, pending.buffer.get(), size, pending.positioned.load(std::memory_order_relaxed),
            pending.offset.load(std::memory_order_relaxed));
}

int condition_of_open_errno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return static_cast<int>(IoCondition::permission_denied);
    case ENOENT:
    case ENOTDIR:
      return static_cast<int>(IoCondition::file_not_found);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return static_cast<int>(IoCondition::file_name_error);
    default:
      return static_cast<int>(IoCondition::open_failure);
  }
}

std::string resolve_path(const std::string& name) {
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

void write_console_record(const std::string& line) {
  std::string record = line + "\r\n";
  write_all(STDOUT_FILENO, record.data(), record.size(), false, 0);
}

[[noreturn]] void abort_on_event(const char* event, int status) {
  static constexpr char head[] = "error (200): program aborting due to ";
  static constexpr char tail[] = " event\n";
  write_all(STDERR_FILENO, head, sizeof head - 1, false, 0);
  write_all(STDERR_FILENO, event, std::strlen(event), false, 0);
  write_all(STDERR_FILENO, tail, sizeof tail - 1, false, 0);
  for (UnitSlot& s : unit_table()) flush_from_handler(s.pending);
  ::_exit(status);
}

extern "C" void on_console_interrupt(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      abort_on_event("control-C", 0);
    case SIGQUIT:
      abort_on_event("control-BREAK", 1);
    default:
      abort_on_event("window-CLOSE", 2);
  }
}

}  // namespace

std::string take_file_name(std::string_view name) {
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name.remove_prefix(first);
  std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  std::size_t last = name.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  return std::string(name.substr(0, last + 1));
}

TextUnit& open_text_unit(int number, std::string_view name) {
  UnitSlot& s = slot(number);
  if (s.connected) close_text_unit(number);
  TextUnit& unit = s.unit;
  unit = TextUnit{};
  unit.number_ = number;
  const std::string file = take_file_name(name);
  unit.path_ = resolve_path(file);
  if (file.empty()) unit.fail(static_cast<int>(IoCondition::file_not_found));

  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    unit.read_only_ = fd >= 0;
  }
  if (fd < 0) unit.fail(condition_of_open_errno(errno));

  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  unit.fd_ = fd;
  unit.truncate_pending_ = regular;
  unit.read_buffer_.resize(read_chunk);
  s.pending.buffer = std::make_unique<char[]>(write_capacity);
  s.pending.committed.store(0, std::memory_order_relaxed);
  s.pending.offset.store(0, std::memory_order_relaxed);
  s.pending.positioned.store(regular, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  s.pending.fd.store(fd, std::memory_order_relaxed);
  s.connected = true;
  return unit;
}

void close_text_unit(int number) {
  UnitSlot& s = slot(number);
  if (!s.connected) return;
  s.unit.flush();
  s.unit.disconnect();
}

void disconnect_all_units() noexcept {
  for (UnitSlot& s : unit_table()) {
    if (!s.connected) continue;
    s.unit.flush_quietly();
    s.unit.disconnect();
  }
}

void TextUnit::disconnect() noexcept {
  UnitSlot& s = slot(number_);
  s.pending.fd.store(-1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  s.pending.committed.store(0, std::memory_order_relaxed);
  ::close(fd_);
  fd_ = -1;
  s.connected = false;
  read_buffer_ = {};
  record_ = {};
}

void TextUnit::fail(int condition) { throw IoFailure{condition, number_, path_}; }

bool TextUnit::fill_read_buffer() {
  for (;;) {
    ssize_t n = ::read(fd_, read_buffer_.data(), read_buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(static_cast<int>(IoCondition::read_error));
    read_pos_ = 0;
    read_end_ = static_cast<std::size_t>(n);
    if (n == 0) read_eof_ = true;
    return n > 0;
  }
}

bool TextUnit::next_record(std::string_view& record) {
  if (at_end_marker_) return false;
  record_.clear();
  bool any = false;
  for (;;) {
    if (read_pos_ == read_end_ && (read_eof_ || !fill_read_buffer())) break;
    const char* start = read_buffer_.data() + read_pos_;
    const std::size_t available = read_end_ - read_pos_;
    const void* lf = std::memchr(start, '\n', available);
    any = true;
    if (lf != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      read_pos_ += length + 1;
      if (record_.empty()) {
        // The usual case: the whole record lies in the buffer.
        record = std::string_view(start, length);
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (record == "\x1a") {
          at_end_marker_ = true;
          return false;
        }
        return true;
      }
      record_.append(start, length);
      break;
    }
    record_.append(start, available);
    read_pos_ = read_end_;
  }
  if (!any) return false;
  record = record_;
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  if (record == "\x1a") {
    at_end_marker_ = true;
    return false;
  }
  return true;
}

void TextUnit::write_bytes(std::string_view text, std::string_view line_end) {
  PendingWrites& pending = slot(number_).pending;
  std::size_t committed = pending.committed.load(std::memory_order_relaxed);
  if (committed + text.size() + line_end.size() <= write_capacity) {
    // The usual case: the whole record fits what is left of the buffer.
    char* out = pending.buffer.get() + committed;
    std::memcpy(out, text.data(), text.size());
    std::memcpy(out + text.size(), line_end.data(), line_end.size());
    std::atomic_signal_fence(std::memory_order_release);
    pending.committed.store(committed + text.size() + line_end.size(), std::memory_order_relaxed);
    return;
  }
  write_bytes(text);
  write_bytes(line_end);
}

void TextUnit::write_bytes(std::string_view bytes) {
  PendingWrites& pending = slot(number_).pending;
  std::size_t committed = pending.committed.load(std::memory_order_relaxed);
  if (committed + bytes.size() > write_capacity) {
    flush();
    committed = 0;
  }
  if (bytes.size() > write_capacity) {
    const off_t offset = pending.offset.load(std::memory_order_relaxed);
    if (!write_all(fd_, bytes.data(), bytes.size(), pending.positioned.load(), offset)) {
      fail(static_cast<int>(IoCondition::write_error));
    }
    pending.offset.store(offset + static_cast<off_t>(bytes.size()), std::memory_order_relaxed);
    return;
  }
  std::memcpy(pending.buffer.get() + committed, bytes.data(), bytes.size());
  std::atomic_signal_fence(std::memory_order_release);
  pending.committed.store(committed + bytes.size(), std::memory_order_relaxed);
}

void TextUnit::write_record(std::string_view text) {
  if (read_only_) fail(static_cast<int>(IoCondition::write_to_read_only));
  if (truncate_pending_) {
    if (::ftruncate(fd_, 0) != 0) fail(static_cast<int>(IoCondition::write_error));
    truncate_pending_ = false;
  }
  write_bytes(text, "\r\n");
}

bool TextUnit::flush_quietly() noexcept {
  PendingWrites& pending = slot(number_).pending;
  const std::size_t size = pending.committed.load(std::memory_order_relaxed);
  if (size == 0) return true;
  const off_t offset = pending.offset.load(std::memory_order_relaxed);
  const bool ok = write_all(fd_, pending.buffer.get(), size, pending.positioned.load(), offset);
  pending.committed.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  pending.offset.store(offset + static_cast<off_t>(size), std::memory_order_relaxed);
  return ok;
}

void TextUnit::flush() {
  if (!flush_quietly()) fail(static_cast<int>(IoCondition::write_error));
}

void write_fixed_point(TextUnit& unit, double value, int width, int decimals) {
  std::array<char, fixed_field_capacity> field;
  const std::size_t length = format_fixed_point(value, width, decimals, field.data());
  unit.write_record(std::string_view(field.data(), length));
}

void write_integer_field(TextUnit& unit, std::int64_t value, int width) {
  unit.write_record(format_integer_field(value, width));
}

void write_text_field(TextUnit& unit, std::string_view text72) {
  unit.write_record(fit_text(text72, 72));
}

void write_free_form(TextUnit& unit, const std::vector<FreeFormItem>& items) {
  unit.write_record(compose_free_form_line(items));
}

void write_console_line(const std::vector<FreeFormItem>& items) {
  write_console_record(compose_free_form_line(items));
}

void write_console_info(const std::vector<FreeFormItem>& items) {
  if (!console_quiet.load(std::memory_order_relaxed)) write_console_line(items);
}

void set_console_quiet(bool quiet) { console_quiet.store(quiet, std::memory_order_relaxed); }

int finish_failed_run(const IoFailure& failure) noexcept {
  disconnect_all_units();
  try {
    const std::string line = format_report_line(failure) + "\n";
    write_all(STDERR_FILENO, line.data(), line.size(), false, 0);
  } catch (...) {
    // Out of memory while composing the line: the status still tells.
  }
  return static_cast<int>((0xC0000000u + static_cast<unsigned>(failure.condition)) & 0xFFu);
}

IoFailure out_of_memory_failure() {
  return IoFailure{static_cast<int>(IoCondition::out_of_memory), input_unit,
                   slot(input_unit).connected ? slot(input_unit).unit.path() : std::string()};
}

int finish_stopped_run() noexcept {
  disconnect_all_units();
  return 0;
}

void install_console_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_console_interrupt;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGQUIT);
  sigaddset(&action.sa_mask, SIGHUP);
  for (int signal_number : {SIGINT, SIGQUIT, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace textio
