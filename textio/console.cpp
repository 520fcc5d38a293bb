/*
 * Writes console lines built from free-form items, either to standard output or standard error
 * with a prefix and CRLF, or into a capture list. Three file-level settings, set by the setters
 * below, steer every line: quiet drops only the info lines, the prefix goes before each written
 * line, and a set capture list takes lines instead of either stream.
 */
#include "textio/console.h"

#include <string>

#include "textio/platform.h"

namespace textio {
namespace {

bool console_quiet = false;
std::string console_prefix;
// Not owned here. While set, every line, the error lines included, is kept in it. Null stops the
// capture.
std::vector<std::string>* console_capture = nullptr;

// A console line, kept while captured, else written with its prefix and
// line end by `write`.
void write_line(const std::vector<FreeFormItem>& items,
                void (*write)(const char*, std::size_t) noexcept) {
  if (console_capture != nullptr) {
    // Captured lines get neither the prefix nor the line end.
    console_capture->push_back(compose_free_form_line(items));
    return;
  }
  const std::string record = console_prefix + compose_free_form_line(items) + "\r\n";
  write(record.data(), record.size());
}

}  // namespace

void write_console_line(const std::vector<FreeFormItem>& items) {
  write_line(items, platform::write_standard_output);
}

void write_console_line_to_error(const std::vector<FreeFormItem>& items) {
  write_line(items, platform::write_standard_error);
}

void write_console_info(const std::vector<FreeFormItem>& items) {
  // Quiet hides only these info lines; other lines are still written.
  if (!console_quiet) write_console_line(items);
}

void set_console_quiet(bool quiet) { console_quiet = quiet; }

void set_console_prefix(std::string_view prefix) { console_prefix = prefix; }

void set_console_capture(std::vector<std::string>* lines) { console_capture = lines; }

}  // namespace textio
