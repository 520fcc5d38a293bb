// Record sources over other sources and over texts in memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/free_form_reader.h"
#include "textio/io_failure.h"

namespace textio {

// Hands on the records of another source and numbers them: after a read,
// `line()` is the number of the record that held the value just taken (a
// free-form read takes a record only when it needs one), the first being 1.
class NumberedRecords final : public RecordSource {
 public:
  explicit NumberedRecords(RecordSource& source) : source_(source) {}

  bool next_record(std::string_view& record) override;
  // Fails as the source does.
  [[noreturn]] void fail(IoCondition condition) override;

  // The number of the last record taken; 0 before the first.
  std::int64_t line() const { return line_; }
  // The last record taken; valid until the next one is taken.
  std::string_view record() const { return record_; }
  // True once the source had no record left.
  bool at_end() const { return at_end_; }

 private:
  RecordSource& source_;
  std::int64_t line_ = 0;
  std::string_view record_;
  bool at_end_ = false;
};

// A text as the one record of a source; a failure throws an IoFailure with
// unit 0 and no path.
class OneRecord final : public RecordSource {
 public:
  explicit OneRecord(std::string_view text) : text_(text) {}
  bool next_record(std::string_view& record) override;
  [[noreturn]] void fail(IoCondition condition) override;

 private:
  std::string_view text_;
  bool taken_ = false;
};

}  // namespace textio
