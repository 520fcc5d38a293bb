#include "cli/handlers.h"

#include <optional>
#include <string>
#include <vector>

#include "photometry/loaders.h"
#include "plot/polar_diagram.h"
#include "report/csv_report.h"
#include "check/check_output.h"
#include "check/file_check.h"
#include "report/json_report.h"
#include "report/photometry_report.h"
#include "report/text_report.h"
#include "run/operation.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/platform.h"
#include "textio/text_unit.h"
#include "textio/whole_file.h"

namespace cli {
namespace {

void write_output(const std::string& text) {
  textio::platform::write_standard_output(text.data(), text.size());
}

// Each FILE one run, as if typed into the dialog's input box, except that
// the name is taken exactly as given and the output name carries no padding
// blanks.
int run_batch(run::Operation operation, const Invocation& invocation) {
  const bool quiet = invocation.has("--quiet");
  textio::set_console_quiet(quiet);
  int status = 0;
  for (const std::string& file : invocation.files) {
    if (quiet) textio::set_console_prefix(file + ": ");
    const std::string output = run::output_file_for(operation, file);
    const int file_status = exit_status(textio::run_guarded([&] {
      // The header is the file's first console line.
      textio::refuse_if_console_output(output);
      if (!quiet && invocation.files.size() > 1) write_output("==> " + file + " <==\r\n");
      run::run_operation(operation, output, file, run::original_name_of(file));
    }));
    if (status == 0) status = file_status;
  }
  return status;
}

enum class ReportForm { text, json, csv };

// The report's text and JSON lines end as the system's text lines do.
#ifdef _WIN32
constexpr std::string_view report_line_end = "\r\n";
#else
constexpr std::string_view report_line_end = "\n";
#endif

// The report of one file: a block of text, a CSV row, or its JSON object
// kept for the array.
int report_file(const std::string& file, ReportForm form, const report::FigureOptions& options,
                std::vector<std::string>& objects) {
  std::vector<std::string> refusal;
  textio::set_console_capture(&refusal);
  std::optional<report::PhotometryReport> result;
  const textio::RunOutcome outcome =
      textio::run_guarded([&] { result = report::report_of_file(file, options); });
  textio::set_console_capture(nullptr);
  std::string error;
  if (outcome.end == textio::RunEnd::refused && !refusal.empty()) {
    error = textio::trim(refusal.back());
  } else if (outcome.end == textio::RunEnd::failed) {
    error = outcome.report;
  }
  const report::PhotometryReport* figures =
      outcome.end == textio::RunEnd::success ? &*result : nullptr;
  switch (form) {
    case ReportForm::json:
      objects.push_back(report::json_object(file, figures, error));
      break;
    case ReportForm::csv:
      write_output(report::csv_row(file, figures, error) + std::string(report::csv_line_end));
      break;
    case ReportForm::text: {
      std::string text;
      for (const std::string& line : figures != nullptr ? report::report_lines(file, *figures)
                                                        : report::error_lines(file, error)) {
        text += line;
        text += report_line_end;
      }
      write_output(text);
      break;
    }
  }
  return exit_status(outcome);
}

// The JSON objects of a batch as one array, an object per line.
void write_json_array(const std::vector<std::string>& objects) {
  const std::string end(report_line_end);
  std::string text = "[";
  for (const std::string& object : objects) {
    text += text.size() > 1 ? "," : "";
    text += end;
    text += " ";
    text += object;
  }
  text += end;
  text += "]";
  text += end;
  write_output(text);
}

// The check of one file: its finding lines, or its JSON object kept for the
// array. A file with an error counts as refused.
int check_file(const std::string& file, bool json, std::vector<std::string>& objects) {
  std::optional<check::FileCheck> result;
  const textio::RunOutcome outcome =
      textio::run_guarded([&] { result = check::check_file(file); });
  const check::FileCheck* findings = outcome.end == textio::RunEnd::success ? &*result : nullptr;
  if (json) {
    objects.push_back(check::check_json(file, findings, outcome.report));
  } else if (findings != nullptr) {
    std::string text;
    for (const std::string& line : check::check_lines(file, *findings)) {
      text += line;
      text += report_line_end;
    }
    write_output(text);
  }
  if (findings != nullptr && findings->count(check::Severity::error) > 0) return refused_status;
  return exit_status(outcome);
}

}  // namespace

int exit_status(const textio::RunOutcome& outcome) {
  switch (outcome.end) {
    case textio::RunEnd::success:
    case textio::RunEnd::nothing_to_do:
      return 0;
    case textio::RunEnd::refused:
      return refused_status;
    case textio::RunEnd::failed:
      break;
  }
  return textio::number_of(outcome.condition);
}

int run_fill(const Invocation& invocation) { return run_batch(run::Operation::fill, invocation); }

int run_convert(const Invocation& invocation) {
  return run_batch(run::Operation::convert, invocation);
}

// A report reads its FILE whole and writes nothing.
int run_report(const Invocation& invocation) {
  const ReportForm form = invocation.has("--json")  ? ReportForm::json
                          : invocation.has("--csv") ? ReportForm::csv
                                                    : ReportForm::text;
  report::FigureOptions options;
  if (const std::optional<std::string> front = invocation.value_of("--front")) {
    options.front = angle_of(*front).value_or(report::default_front);
  }
  textio::set_console_quiet(true);
  std::vector<std::string> objects;
  if (form == ReportForm::csv)
    write_output(report::csv_header() + std::string(report::csv_line_end));
  const std::string end(report_line_end);
  int status = 0;
  for (std::size_t k = 0; k < invocation.files.size(); ++k) {
    if (form == ReportForm::text && k > 0) write_output(end);
    const int file_status = report_file(invocation.files[k], form, options, objects);
    if (status == 0) status = file_status;
  }
  if (form == ReportForm::json) write_json_array(objects);
  return status;
}

// A check reads its FILE whole and writes nothing; warnings and notes do
// not make a file unsound.
int run_check(const Invocation& invocation) {
  const bool json = invocation.has("--json");
  textio::set_console_quiet(true);
  std::vector<std::string> objects;
  int status = 0;
  for (const std::string& file : invocation.files) {
    const int file_status = check_file(file, json, objects);
    if (status == 0) status = file_status;
  }
  if (json) write_json_array(objects);
  return status;
}

// The diagram of each FILE, written whole beside it or into the folder of
// --output-dir; refused as the report refuses it. Nothing goes to standard
// output but refusals, each line naming its FILE.
int run_plot(const Invocation& invocation) {
  const std::optional<std::string> folder = invocation.value_of("--output-dir");
  textio::set_console_quiet(true);
  int status = 0;
  for (const std::string& file : invocation.files) {
    textio::set_console_prefix(file + ": ");
    const int file_status = exit_status(textio::run_guarded([&] {
      const photometry::LightDistribution distribution = photometry::load_distribution(file);
      const std::string svg =
          plot::polar_diagram(distribution, report::checked_report_on(distribution),
                              run::base_name(file, run::platform_separators));
      textio::write_whole_file(folder ? run::output_file_in(*folder, file, plot_suffix)
                                      : file + std::string(plot_suffix),
                               svg);
    }));
    if (status == 0) status = file_status;
  }
  return status;
}

}  // namespace cli
