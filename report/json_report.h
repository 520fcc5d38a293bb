// A report as one JSON object.
#pragma once

#include <string>
#include <string_view>

#include "report/photometry_report.h"

namespace report {

// A file's object; a file that could not be reported (`report` null) has its
// error text in place of figures, every figure null.
std::string json_object(std::string_view file, const PhotometryReport* report,
                        std::string_view error);

// A JSON string of the bytes: well-formed UTF-8 passes through, a byte that
// is no part of it becomes U+FFFD, quotes, backslashes and control
// characters are escaped.
std::string json_string(std::string_view text);

}  // namespace report
