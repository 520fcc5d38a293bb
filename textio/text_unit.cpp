#include "textio/text_unit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>

#include "textio/console.h"
#include "textio/file_rules.h"

namespace textio {
namespace {

constexpr std::size_t read_chunk = 64 * 1024;
constexpr std::size_t write_capacity = 64 * 1024;
constexpr std::string_view line_end = "\r\n";

// A unit's records written but not yet in the file, kept so that an interrupt
// handler can write them out. The handler runs on the writer's thread, so
// every update is ordered such that the handler, arriving between any two of
// them, writes the right bytes: records are copied in before `committed`
// grows, and `committed` drops to 0 before `offset` moves past the bytes just
// written. The buffer only ever holds whole records.
}  // namespace

struct PendingWrites {
  std::atomic<platform::FileHandle> handle{platform::no_file};
  std::atomic<bool> at_offset{false};  // a disk file: write at `offset`
  std::unique_ptr<char[]> buffer;
  std::atomic<std::size_t> committed{0};
  std::atomic<std::int64_t> offset{0};  // the end of the last whole record written
  // The name of a file this run created and removes while still empty if the
  // run does not succeed; null for none. Points to the unit's own name.
  std::atomic<const std::string*> removable_name{nullptr};
  platform::FileIdentity identity;  // of that file, set before the name
};

namespace {

struct UnitSlot {
  TextUnit unit;
  PendingWrites pending;
  bool connected = false;
};

std::array<UnitSlot, max_unit_number + 1>& unit_table() {
  static std::array<UnitSlot, max_unit_number + 1> table;
  return table;
}

UnitRules unit_rules;

UnitSlot& slot(int number) { return unit_table().at(static_cast<std::size_t>(number)); }

// Copies a record and its line end into the buffer, which has room for them,
// and only then counts them as written: the buffer holds whole records only.
void commit_record(PendingWrites& pending, std::size_t committed, std::string_view text) {
  char* out = pending.buffer.get() + committed;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  std::atomic_signal_fence(std::memory_order_release);
  pending.committed.store(committed + text.size() + line_end.size(), std::memory_order_relaxed);
}

// Writes out the pending records; where the system refuses them, cuts a disk
// file back to the end of its last whole record. Safe inside a handler.
bool write_out(PendingWrites& pending) noexcept {
  const platform::FileHandle handle = pending.handle.load(std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  const std::size_t size = pending.committed.load(std::memory_order_relaxed);
  if (handle == platform::no_file || size == 0) return true;
  const bool at_offset = pending.at_offset.load(std::memory_order_relaxed);
  const std::int64_t offset = pending.offset.load(std::memory_order_relaxed);
  if (platform::write_bytes(handle, pending.buffer.get(), size, at_offset, offset)) return true;
  if (at_offset) platform::cut_file(handle, offset);
  return false;
}

}  // namespace

void set_unit_rules(const UnitRules& rules) { unit_rules = rules; }

std::string take_file_name(std::string_view name) {
  const std::size_t nul = name.find('\0');
  if (unit_rules.exact_names) return std::string(name.substr(0, nul));
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name.remove_prefix(first);
  name = name.substr(0, name.find('\0'));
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
  unit.pending_ = &s.pending;
  unit.name_ = take_file_name(name);
  unit.path_ = unit_path(unit.name_);
  if (unit.name_.empty()) unit.fail(IoCondition::file_not_found);

  const bool strict_input = number == input_unit && unit_rules.input_must_exist;
  const bool output = number == output_unit;
  const OpenedFile file = open_file(unit.name_, {!strict_input, strict_input || output});
  if (file.handle == platform::no_file) unit.fail(file.failure);
  // The lock comes before the first record cuts the file.
  if (output && platform::lock_exclusively(file.handle) == platform::LockResult::in_use) {
    platform::close_file(file.handle);
    write_console_line({TextItem{output_in_use_message}});
    unit.fail(IoCondition::open_failure);
  }

  unit.handle_ = file.handle;
  unit.read_only_ = file.read_only;
  unit.created_ = file.created;
  unit.identity_ = platform::identity_of(file.handle);
  unit.truncate_pending_ = file.regular;
  unit.read_buffer_.resize(read_chunk);
  s.pending.buffer = std::make_unique<char[]>(write_capacity);
  s.pending.committed.store(0, std::memory_order_relaxed);
  s.pending.offset.store(0, std::memory_order_relaxed);
  s.pending.at_offset.store(file.regular, std::memory_order_relaxed);
  s.pending.identity = unit.identity_;
  std::atomic_signal_fence(std::memory_order_release);
  s.pending.handle.store(file.handle, std::memory_order_relaxed);
  if (unit.created_ && unit_rules.remove_empty_created_output) {
    s.pending.removable_name.store(&unit.name_, std::memory_order_relaxed);
  }
  s.connected = true;
  return unit;
}

void check_input_file(std::string_view name) {
  if (!unit_rules.input_must_exist) return;
  open_text_unit(input_unit, name);
  close_text_unit(input_unit);
}

void close_text_unit(int number) {
  UnitSlot& s = slot(number);
  if (!s.connected) return;
  s.unit.flush();
  s.unit.disconnect(true);
}

void disconnect_all_units(bool succeeded) noexcept {
  for (UnitSlot& s : unit_table()) {
    if (!s.connected) continue;
    s.unit.flush_quietly();
    s.unit.disconnect(succeeded);
  }
}

void write_out_pending_records() noexcept {
  for (UnitSlot& s : unit_table()) {
    if (s.pending.at_offset.load(std::memory_order_relaxed)) write_out(s.pending);
  }
}

void remove_empty_created_outputs() noexcept {
  for (UnitSlot& s : unit_table()) {
    const std::string* name = s.pending.removable_name.load(std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_acquire);
    if (name != nullptr) remove_if_empty(*name, s.pending.identity);
  }
}

std::string connected_path(int number) {
  const UnitSlot& s = slot(number);
  return s.connected ? s.unit.path() : std::string();
}

void TextUnit::disconnect(bool succeeded) noexcept {
  UnitSlot& s = slot(number_);
  s.pending.removable_name.store(nullptr, std::memory_order_relaxed);
  s.pending.handle.store(platform::no_file, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  s.pending.committed.store(0, std::memory_order_relaxed);
  // Removed while the file is still open and locked: once it is closed,
  // another run may take it, and its name is no longer this run's to remove.
  if (!succeeded && created_ && unit_rules.remove_empty_created_output) {
    remove_if_empty(name_, identity_);
  }
  platform::close_file(handle_);
  handle_ = platform::no_file;
  s.connected = false;
  read_buffer_ = {};
  record_ = {};
}

void TextUnit::fail(IoCondition condition) { throw IoFailure{condition, number_, path_}; }

bool TextUnit::fill_read_buffer() {
  const std::int64_t n = platform::read_bytes(handle_, read_buffer_.data(), read_buffer_.size());
  if (n < 0) fail(IoCondition::read_error);
  read_pos_ = 0;
  read_end_ = static_cast<std::size_t>(n);
  if (n == 0) read_eof_ = true;
  return n > 0;
}

// Drops the CR before the LF; the record 0x1A is the end of the file, and
// then there is no record (false).
bool TextUnit::finish_record(std::string_view& record) {
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  at_end_marker_ = record.size() == 1 && record.front() == '\x1a';
  return !at_end_marker_;
}

bool TextUnit::next_record(std::string_view& record) {
  if (at_end_marker_) return false;
  // The usual case, kept short as it runs once a line: the whole record lies
  // in the buffer.
  const char* const start = read_buffer_.data() + read_pos_;
  const void* const lf = std::memchr(start, '\n', read_end_ - read_pos_);
  if (lf == nullptr) return next_record_across_reads(record);
  const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
  read_pos_ += length + 1;
  record = std::string_view(start, length);
  return finish_record(record);
}

// A record that the buffer does not hold whole: its start (if any) is
// collected in record_ while the buffer is filled again.
bool TextUnit::next_record_across_reads(std::string_view& record) {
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
      record_.append(start, length);
      break;
    }
    record_.append(start, available);
    read_pos_ = read_end_;
  }
  if (!any) return false;
  record = record_;
  return finish_record(record);
}

void TextUnit::rewind() {
  if (!platform::seek_to_start(handle_)) fail(IoCondition::read_error);
  read_pos_ = 0;
  read_end_ = 0;
  read_eof_ = false;
  at_end_marker_ = false;
  record_.clear();
}

void TextUnit::write_record(std::string_view text) {
  if (read_only_) fail(IoCondition::write_to_read_only);
  if (truncate_pending_) {
    if (!platform::cut_file(handle_, 0)) fail(IoCondition::write_error);
    truncate_pending_ = false;
  }
  PendingWrites& pending = *pending_;
  const std::size_t size = text.size() + line_end.size();
  std::size_t committed = pending.committed.load(std::memory_order_relaxed);
  if (committed + size > write_capacity) {
    flush();
    committed = 0;
  }
  if (size > write_capacity) {
    // Longer than the buffer: the record goes out on its own, whole.
    std::string record(text);
    record += line_end;
    const std::int64_t offset = pending.offset.load(std::memory_order_relaxed);
    const bool at_offset = pending.at_offset.load(std::memory_order_relaxed);
    if (!platform::write_bytes(handle_, record.data(), record.size(), at_offset, offset)) {
      if (at_offset) platform::cut_file(handle_, offset);
      fail(IoCondition::write_error);
    }
    pending.offset.store(offset + static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return;
  }
  commit_record(pending, committed, text);
}

namespace {

// Copies a short text of n characters: two copies of constant size that may
// overlap, where n allows, which the compiler does without a call.
void copy_short(char* out, const char* text, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(out, text, 8);
    std::memcpy(out + n - 8, text + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(out, text, 4);
    std::memcpy(out + n - 4, text + n - 4, 4);
  } else {
    std::memcpy(out, text, n);
  }
}

// Puts `count` more records of `length` characters into a unit that took a
// record already (so it may be written and has room): record k is the text
// at texts + k x step (a step of 0 repeats one text). As many whole records
// as the buffer has room for are counted as written together once they are
// in.
void put_records(TextUnit& unit, PendingWrites& pending, const char* texts, std::size_t length,
                 std::size_t step, std::int64_t count) {
  const std::size_t size = length + line_end.size();
  if (size > write_capacity) {
    for (std::int64_t k = 0; k < count; ++k, texts += step) {
      unit.write_record(std::string_view(texts, length));
    }
    return;
  }
  while (count > 0) {
    std::size_t committed = pending.committed.load(std::memory_order_relaxed);
    if (committed + size > write_capacity) {
      unit.flush();
      committed = 0;
    }
    const std::int64_t fit =
        std::min(count, static_cast<std::int64_t>((write_capacity - committed) / size));
    char* out = pending.buffer.get() + committed;
    for (std::int64_t r = 0; r < fit; ++r, texts += step, out += size) {
      copy_short(out, texts, length);
      std::memcpy(out + length, line_end.data(), line_end.size());
    }
    std::atomic_signal_fence(std::memory_order_release);
    pending.committed.store(committed + static_cast<std::size_t>(fit) * size,
                            std::memory_order_relaxed);
    count -= fit;
  }
}

}  // namespace

void TextUnit::write_record_copies(std::string_view text, std::int64_t count) {
  if (count <= 0) return;
  // The first record as any other: it checks the unit and makes room.
  write_record(text);
  put_records(*this, *pending_, text.data(), text.size(), 0, count - 1);
}

void TextUnit::write_records_of_length(std::string_view texts, std::size_t length) {
  if (texts.size() < length || length == 0) return;
  // The first record as any other: it checks the unit and makes room.
  write_record(texts.substr(0, length));
  put_records(*this, *pending_, texts.data() + length, length, length,
              static_cast<std::int64_t>(texts.size() / length) - 1);
}

bool TextUnit::flush_quietly() noexcept {
  PendingWrites& pending = *pending_;
  const std::size_t size = pending.committed.load(std::memory_order_relaxed);
  if (size == 0) return true;
  const bool ok = write_out(pending);
  const std::int64_t offset = pending.offset.load(std::memory_order_relaxed);
  pending.committed.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  if (ok) pending.offset.store(offset + static_cast<std::int64_t>(size), std::memory_order_relaxed);
  return ok;
}

void TextUnit::flush() {
  if (!flush_quietly()) fail(IoCondition::write_error);
}

}  // namespace textio
