// A report as text lines (without line ends).
#pragma once

#include <optional>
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

// Figures as the report's lines state them, for the forms that show a few
// of them (the line under a diagram): a flux ("7826.0 lm", "812.3 lm per
// 1000 lm of lamp flux", "not measured"), a percentage ("65.2 %"), why a
// rating is missing, and the largest intensity with its direction ("2183.0
// cd (181.9 cd/klm) at C 0, gamma 65"; the figures must have one).
std::string flux_text(const Figures& figures, std::optional<double> lm);
std::string percent_text(std::optional<double> percent);
std::string missing_text(const Figures& figures);
std::string largest_intensity_text(const Figures& figures);

}  // namespace report
