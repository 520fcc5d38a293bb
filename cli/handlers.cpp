#include "cli/handlers.h"

#include <optional>
#include <string>
#include <vector>

#include "photometry/loaders.h"
#include "report/json_report.h"
#include "report/photometry_report.h"
#include "report/text_report.h"
#include "run/operation.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/platform.h"
#include "textio/text_unit.h"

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
    if (quiet) {
      textio::set_console_prefix(file + ": ");
    } else if (invocation.files.size() > 1) {
      write_output("==> " + file + " <==\r\n");
    }
    const int file_status = exit_status(textio::run_guarded([&] {
      run::run_operation(operation, run::output_file_for(operation, file), file,
                         run::original_name_of(file));
    }));
    if (status == 0) status = file_status;
  }
  return status;
}

// The report of one file: a block of text, or its JSON object kept for the
// array.
int report_file(const std::string& file, bool json, std::vector<std::string>& objects) {
  std::vector<std::string> refusal;
  textio::set_console_capture(&refusal);
  std::optional<report::PhotometryReport> result;
  const textio::RunOutcome outcome =
      textio::run_guarded([&] { result = report::report_on(photometry::load_distribution(file)); });
  textio::set_console_capture(nullptr);
  std::string error;
  if (outcome.end == textio::RunEnd::refused && !refusal.empty()) {
    error = textio::trim(refusal.back());
  } else if (outcome.end == textio::RunEnd::failed) {
    error = outcome.report;
  }
  const report::PhotometryReport* figures =
      outcome.end == textio::RunEnd::success ? &*result : nullptr;
  if (json) {
    objects.push_back(report::json_object(file, figures, error));
  } else {
    std::string text;
    for (const std::string& line : figures != nullptr ? report::report_lines(file, *figures)
                                                      : report::error_lines(file, error)) {
      text += line + "\r\n";
    }
    write_output(text);
  }
  return exit_status(outcome);
}

}  // namespace

int exit_status(const textio::RunOutcome& outcome) {
  switch (outcome.end) {
    case textio::RunEnd::success:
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
  const bool json = invocation.has("--json");
  textio::set_console_quiet(true);
  std::vector<std::string> objects;
  int status = 0;
  for (std::size_t k = 0; k < invocation.files.size(); ++k) {
    if (!json && k > 0) write_output("\r\n");
    const int file_status = report_file(invocation.files[k], json, objects);
    if (status == 0) status = file_status;
  }
  if (json) {
    std::string text = "[";
    for (std::size_t k = 0; k < objects.size(); ++k) {
      text += (k > 0 ? ",\r\n " : "\r\n ") + objects[k];
    }
    write_output(text + "\r\n]\r\n");
  }
  return status;
}

}  // namespace cli
