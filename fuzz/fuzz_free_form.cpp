// Free-form read statements of mixed targets over an arbitrary record stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "textio/free_form_reader.h"
#include "textio/io_failure.h"

namespace {

class ByteRecords final : public textio::RecordSource {
 public:
  ByteRecords(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}
  bool next_record(std::string_view& record) override {
    if (pos_ >= text_.size()) return false;
    // find gives npos when no LF is left; min clamps it, so a last line without LF is still a
    // record and pos_ then passes the end.
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    record = std::string_view(text_).substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }
  // Every failure is thrown as an IoFailure for unit 5, so the fuzz loop below can judge its
  // condition.
  [[noreturn]] void fail(textio::IoCondition condition) override {
    throw textio::IoFailure{condition, 5, {}};
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte shapes the run (its top bit sets the option, the rest picks target counts and
  // kinds); the remaining bytes are the records.
  const std::uint8_t shape = data[0];
  ByteRecords records(data + 1, size - 1);
  const textio::FreeFormOptions options{(shape & 0x80) != 0};
  try {
    for (int statement = 0; statement < 64; ++statement) {
      textio::FreeFormRead read(records, options);
      // From 1 to 7 targets; e.g. shape 10 at statement 3 gives 1 + 13 % 7 = 7.
      const int targets = 1 + (shape + statement) % 7;
      for (int t = 0; t < targets; ++t) {
        std::int32_t integer = 0;
        double real = 0.0;
        // The selector runs from 0 to 4: 0 reads an integer, 1 a real, and 2 to 4 a run of up to
        // 1e9 values.
        switch ((shape >> 3) % 3 + t % 3) {
          case 0:
            read.read(integer);
            break;
          case 1:
            read.read(real);
            break;
          default:
            read.read_run(real, 1000000000);
            break;
        }
      }
    }
  } catch (const textio::IoFailure& failure) {
    // Only end of file, syntax and conversion errors are expected ends; any other condition traps.
    if (failure.condition != textio::IoCondition::end_of_file &&
        failure.condition != textio::IoCondition::syntax_error &&
        failure.condition != textio::IoCondition::conversion_error)
      __builtin_trap();
  }
  return 0;
}
