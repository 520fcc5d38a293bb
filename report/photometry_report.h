// A report on one light distribution: its figures and its notes. The text
// and JSON forms are written by text_report.h and json_report.h; a new form
// (a table row, a picture) is a writer of its own beside them.
#pragma once

#include <string>
#include <vector>

#include "photometry/light_distribution.h"
#include "report/figures.h"

namespace report {

struct PhotometryReport : Figures {
  std::vector<std::string> notes;
};

PhotometryReport report_on(const photometry::LightDistribution& distribution);

}  // namespace report
