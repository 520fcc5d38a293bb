/*
 * Assembles a PhotometryReport: the figures first, then notes drawn from the distribution and
 * those figures. The checked variant refuses non-finite figures, and the file variant loads the
 * distribution before doing the same.
 */
#include "report/photometry_report.h"

#include "photometry/loaders.h"
#include "report/notes.h"
#include "textio/run_end.h"

namespace report {

PhotometryReport report_on(const photometry::LightDistribution& distribution,
                           const FigureOptions& options) {
  PhotometryReport report;
  // Assigning through the Figures base leaves notes untouched. notes_on then receives the report
  // itself as its Figures.
  static_cast<Figures&>(report) = compute_figures(distribution, options);
  report.notes = notes_on(distribution, report);
  return report;
}

PhotometryReport checked_report_on(const photometry::LightDistribution& distribution,
                                   const FigureOptions& options) {
  PhotometryReport report = report_on(distribution, options);
  // all_finite is checked on the whole report, so one non-finite figure ends the run with
  // non_finite_message.
  if (!all_finite(report)) textio::refuse_run(non_finite_message);
  return report;
}

PhotometryReport report_of_file(std::string_view file, const FigureOptions& options) {
  return checked_report_on(photometry::load_distribution(file), options);
}

}  // namespace report
