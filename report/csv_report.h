// Reports as a table, one row per file, for catalogues (RFC 4180: fields
// with a comma, a quote or a line end in quotes, quotes doubled, every row
// ending CR LF on every system).
#pragma once

#include <string>
#include <string_view>

#include "report/photometry_report.h"

namespace report {

constexpr std::string_view csv_line_end = "\r\n";

// The header row, without its line end.
std::string csv_header();

// A file's row, without its line end; a file that could not be reported
// (`report` null) has its error text in the last field and the others empty
// but the file.
std::string csv_row(std::string_view file, const PhotometryReport* report, std::string_view error);

}  // namespace report
