// Records held in memory, for reader tests that need no file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/free_form_reader.h"
#include "textio/io_failure.h"

namespace testing_support {

class MemorySource final : public textio::RereadableSource {
 public:
  explicit MemorySource(std::vector<std::string> records) : records_(std::move(records)) {}

  // Hands out each record in turn as a view into records_, which stays valid while the source
  // lives because the vector is never changed after construction; returns false once every record
  // is taken.
  bool next_record(std::string_view& record) override {
    if (next_ == records_.size()) return false;
    record = records_[next_++];
    return true;
  }
  [[noreturn]] void fail(textio::IoCondition condition) override {
    throw textio::IoFailure{condition, 0, {}};
  }

  void rewind() override { next_ = 0; }

  // Counts records handed out since construction or the last rewind, so a test can see how far a
  // reader went.
  std::size_t records_taken() const { return next_; }

 private:
  std::vector<std::string> records_;
  std::size_t next_ = 0;
};

}  // namespace testing_support
