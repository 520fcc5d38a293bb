#include "textio/console.h"

#include <string>

#include "textio/platform.h"

namespace textio {
namespace {

bool console_quiet = false;
std::string console_prefix;
std::vector<std::string>* console_capture = nullptr;

}  // namespace

void write_console_line(const std::vector<FreeFormItem>& items) {
  if (console_capture != nullptr) {
    console_capture->push_back(compose_free_form_line(items));
    return;
  }
  const std::string record = console_prefix + compose_free_form_line(items) + "\r\n";
  platform::write_standard_output(record.data(), record.size());
}

void write_console_info(const std::vector<FreeFormItem>& items) {
  if (!console_quiet) write_console_line(items);
}

void set_console_quiet(bool quiet) { console_quiet = quiet; }

void set_console_prefix(std::string_view prefix) { console_prefix = prefix; }

void set_console_capture(std::vector<std::string>* lines) { console_capture = lines; }

}  // namespace textio
