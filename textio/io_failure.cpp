#include "textio/io_failure.h"

#include <array>
#include <utility>

namespace textio {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 12> condition_table{{
    {9, "permission to access file denied, unit %d, file %s"},
    {24, "end-of-file during read, unit %d, file %s"},
    {29, "file not found, unit %d, file %s"},
    {30, "open failure, unit %d, file %s"},
    {38, "error during write, unit %d, file %s"},
    {39, "error during read, unit %d, file %s"},
    {41, "insufficient virtual memory, unit %d, file %s"},
    {42, "no such device, unit %d, file %s"},
    {43, "file name specification error, unit %d, file %s"},
    {47, "write to READONLY file, unit %d, file %s"},
    {59, "list-directed I/O syntax error, unit %d, file %s"},
    {64, "input conversion error, unit %d, file %s"},
}};

}  // namespace

std::string_view condition_message(int condition) {
  for (const auto& [number, text] : condition_table) {
    if (number == condition) return text;
  }
  return {};
}

std::string format_report_line(const IoFailure& failure) {
  std::string line = "severe (" + std::to_string(failure.condition) + "): ";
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
