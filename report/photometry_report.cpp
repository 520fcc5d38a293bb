#include "report/photometry_report.h"

#include "report/notes.h"

namespace report {

PhotometryReport report_on(const photometry::LightDistribution& distribution) {
  PhotometryReport report;
  static_cast<Figures&>(report) = compute_figures(distribution);
  report.notes = notes_on(distribution, report);
  return report;
}

}  // namespace report
