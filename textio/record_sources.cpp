#include "textio/record_sources.h"

namespace textio {

bool NumberedRecords::next_record(std::string_view& record) {
  if (at_end_ || !source_.next_record(record)) {
    at_end_ = true;
    return false;
  }
  ++line_;
  record_ = record;
  return true;
}

void NumberedRecords::fail(IoCondition condition) {
  source_.fail(condition);
  // Every source's fail throws; this keeps the promise should one not.
  throw IoFailure{condition, 0, {}};
}

bool OneRecord::next_record(std::string_view& record) {
  if (taken_) return false;
  taken_ = true;
  record = text_;
  return true;
}

void OneRecord::fail(IoCondition condition) { throw IoFailure{condition, 0, {}}; }

}  // namespace textio
