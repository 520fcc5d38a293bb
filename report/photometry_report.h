// A report on one light distribution: its figures and its notes. The text,
// JSON and CSV forms are written by text_report.h, json_report.h and
// csv_report.h; a new form (a picture) is a writer of its own beside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "photometry/light_distribution.h"
#include "report/figures.h"

namespace report {

struct PhotometryReport : Figures {
  std::vector<std::string> notes;
};

PhotometryReport report_on(const photometry::LightDistribution& distribution,
                           const FigureOptions& options = {});

constexpr std::string_view non_finite_message =
    "figures are not finite: the intensities are out of range";

// The report on the distribution of a file; refuses (console line, stop)
// figures that are not all finite numbers.
PhotometryReport checked_report_on(const photometry::LightDistribution& distribution,
                                   const FigureOptions& options = {});

// The report of the file named `file` (either kind, read on the input unit).
// Refuses (console line, stop) what the loader refuses, and a file whose
// figures are not all finite numbers.
PhotometryReport report_of_file(std::string_view file, const FigureOptions& options = {});

}  // namespace report
