#include "textio/io_failure.h"

#include <array>
#include <utility>

namespace textio {
namespace {

constexpr std::array<std::pair<IoCondition, std::string_view>, 12> condition_table{{
    {IoCondition::permission_denied, "permission to access file denied, unit %d, file %s"},
    {IoCondition::end_of_file, "end-of-file during read, unit %d, file %s"},
    {IoCondition::file_not_found, "file not found, unit %d, file %s"},
    {IoCondition::open_failure, "open failure, unit %d, file %s"},
    {IoCondition::write_error, "error during write, unit %d, file %s"},
    {IoCondition::read_error, "error during read, unit %d, file %s"},
    {IoCondition::out_of_memory, "insufficient virtual memory, unit %d, file %s"},
    {IoCondition::no_such_device, "no such device, unit %d, file %s"},
    {IoCondition::file_name_error, "file name specification error, unit %d, file %s"},
    {IoCondition::write_to_read_only, "write to READONLY file, unit %d, file %s"},
    {IoCondition::syntax_error, "list-directed I/O syntax error, unit %d, file %s"},
    {IoCondition::conversion_error, "input conversion error, unit %d, file %s"},
}};

}  // namespace

std::string_view condition_message(IoCondition condition) {
  for (const auto& [known, text] : condition_table) {
    if (known == condition) return text;
  }
  return {};
}

std::string format_report_line(const IoFailure& failure) {
  std::string line = "severe (" + std::to_string(number_of(failure.condition)) + "): ";
  std::string_view message = condition_message(failure.condition);
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '%' && i + 1 < message.size() && message[i + 1] == 'd') {
      line += std::to_string(failure.unit);
      ++i;
    } else if (message[i] == '%' && i + 1 < message.size() && message[i + 1] == 's') {
      line += failure.path;
      ++i;
    } else {
      line += message[i];
    }
  }
  return line;
}

void stop_run() { throw RunStopped{}; }

}  // namespace textio
