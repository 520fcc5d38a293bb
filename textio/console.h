// The console unit: free-form lines on standard output, each ending CR LF.
// A console line that cannot be written is dropped; it never ends a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/field_format.h"

namespace textio {

// A message line (a refusal, the converter's notes): always written.
void write_console_line(const std::vector<FreeFormItem>& items);
// A message line on standard error instead, for when standard output is a
// file the line must not reach.
void write_console_line_to_error(const std::vector<FreeFormItem>& items);
// An informational line (the banner, echoes, the completion line): dropped
// while the console is quiet.
void write_console_info(const std::vector<FreeFormItem>& items);
void set_console_quiet(bool quiet);
// Text put before every console line (a batch names its file); empty for none.
void set_console_prefix(std::string_view prefix);
// While set, console lines (without prefix and line end) are kept in `lines`
// instead of being written; nullptr writes them again.
void set_console_capture(std::vector<std::string>* lines);

}  // namespace textio
