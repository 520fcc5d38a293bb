// Where writers put their records: a file unit, or memory in a test.
#pragma once

#include <cstdint>
#include <string_view>

namespace textio {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Writes the text as the next record (its line end is the sink's own).
  virtual void write_record(std::string_view text) = 0;
  // The same record `count` times.
  virtual void write_record_copies(std::string_view text, std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) write_record(text);
  }
  // Records of `length` characters each (length above 0), given back to
  // back in `texts`, whose size is a multiple of it.
  virtual void write_records_of_length(std::string_view texts, std::size_t length) {
    for (std::size_t k = 0; k + length <= texts.size(); k += length) {
      write_record(texts.substr(k, length));
    }
  }
};

}  // namespace textio
