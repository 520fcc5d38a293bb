// Runs an operation on arbitrary bytes in memory, as the command line runs it
// on a file: the bytes become the records a file unit would read, the output
// goes to a sink that only counts, and console lines are kept in memory. An
// execution touches no file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "memory_source.h"
#include "textio/console.h"
#include "textio/io_failure.h"
#include "textio/record_sink.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace fuzz_support {

// Outputs stop at this size: the fuzzer looks for faults, and a small file
// may legitimately ask for millions of zero lines. A write beyond it fails
// as a full disk does (condition 38).
constexpr std::int64_t max_output_bytes = 4 << 20;

// The records a file unit reads from these bytes: each ends at LF, a CR just
// before the LF is dropped, a last line without a line end is still a record,
// and a record that is exactly 0x1A ends the file.
inline std::vector<std::string> records_of(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> records;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view record = text.substr(pos, end - pos);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    if (record == "\x1a") break;
    records.emplace_back(record);
    pos = end + 1;
  }
  return records;
}

// An output that counts the bytes a file would get (each record and CR LF)
// and fails as a full disk does past max_output_bytes.
class BoundedSink final : public textio::RecordSink {
 public:
  void write_record(std::string_view text) override { write_record_copies(text, 1); }
  void write_record_copies(std::string_view text, std::int64_t count) override {
    if (count <= 0) return;
    const auto size = static_cast<std::int64_t>(text.size()) + 2;
    if (count > (max_output_bytes - bytes_) / size) {
      throw textio::IoFailure{textio::IoCondition::write_error, textio::output_unit, {}};
    }
    bytes_ += count * size;
  }

 private:
  std::int64_t bytes_ = 0;
};

// Runs an operation, catching the ends run_guarded catches; every end but a
// crash is fine. Console lines are kept in memory; standard output is
// /dev/null for any written while an operation sets a capture of its own.
template <typename Body>
void run(Body body) {
  static std::vector<std::string> console;
  static const bool prepared = [] {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    textio::set_console_quiet(true);
    return true;
  }();
  static_cast<void>(prepared);
  console.clear();
  textio::set_console_capture(&console);
  try {
    body();
  } catch (const textio::RunStopped&) {
  } catch (const textio::IoFailure& failure) {
    static_cast<void>(textio::format_report_line(failure));
  } catch (const std::bad_alloc&) {
  }
  textio::set_console_capture(nullptr);
}

}  // namespace fuzz_support
