// The findings of a check as compilers write them, and as JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/file_check.h"

namespace check {

// "FILE:LINE: error|warning|note: text [code]" for each finding, then
// "FILE: 2 errors, 1 warning".
std::vector<std::string> check_lines(std::string_view file, const FileCheck& check);

// A file's JSON object: file, kind, errors, warnings, findings (line,
// severity, code, text) and error (the report line of a file that could not
// be read, else null).
std::string check_json(std::string_view file, const FileCheck* check, std::string_view error);

}  // namespace check
