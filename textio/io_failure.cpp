/*
 * Looks up a condition's message in the condition table and builds the one-line fatal report,
 * putting the unit in place of %d and the path in place of %s. stop_run throws RunStopped to end
 * the run.
 */
#include "textio/io_failure.h"

namespace textio {

std::string_view condition_message(IoCondition condition) {
  for (const auto& [known, text] : condition_table) {
    if (known == condition) return text;
  }
  return {};
}

std::string format_report_line(const IoFailure& failure) {
  std::string line = "severe (" + std::to_string(number_of(failure.condition)) + "): ";
  std::string_view message =
      failure.message.empty() ? condition_message(failure.condition) : failure.message;
  // A '%' followed by anything other than d or s, or one at the very end, is copied as it stands.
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

void stop_run(bool nothing_to_do) { throw RunStopped{nothing_to_do}; }

}  // namespace textio
