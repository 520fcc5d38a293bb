// A report as text lines (without line ends).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/photometry_report.h"

namespace report {

std::vector<std::string> report_lines(std::string_view file, const PhotometryReport& report);
// A file that could not be reported: its error text in place of figures.
std::vector<std::string> error_lines(std::string_view file, std::string_view error);

// "45 80 96 86 -": the five figures, "-" for one that does not apply; empty
// when none does.
std::string flux_code_text(const FluxCode& code);

}  // namespace report
