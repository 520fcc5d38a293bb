// A report as one JSON object.
#pragma once

#include <string>
#include <string_view>

#include "report/photometry_report.h"

namespace report {

// A file's object; a file that could not be reported (`report` null) has its
// error text in place of figures.
std::string json_object(std::string_view file, const PhotometryReport* report,
                        std::string_view error);

}  // namespace report
