// Records written to memory, for writer tests that need no file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/record_sink.h"

namespace testing_support {

class MemorySink final : public textio::RecordSink {
 public:
  void write_record(std::string_view text) override { records.emplace_back(text); }
  std::vector<std::string> records;
};

}  // namespace testing_support
