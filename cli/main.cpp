// noctarix-cli: the fill, the conversion and the report for many files at
// once.
//
// Each FILE of a fill or a conversion is one run, as if typed into the
// dialog's input box, except that the name is taken exactly as given and the
// output name carries no padding blanks. A report reads its FILE whole and
// writes nothing. A refusal or an I/O failure ends that file's run and the
// next file follows; an interrupt ends the whole batch.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photometry/loaders.h"
#include "report/json_report.h"
#include "report/photometry_report.h"
#include "report/text_report.h"
#include "shell/run_frame.h"
#include "shell/version.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/platform.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace {

constexpr std::string_view usage_text =
    "usage: noctarix-cli fill [--quiet] [--] FILE...\n"
    "       noctarix-cli convert [--quiet] [--] FILE...\n"
    "       noctarix-cli report [--json] [--] FILE...\n"
    "       noctarix-cli --help | --version\n";

constexpr std::string_view help_text =
    "\n"
    "  fill     complete each EULUMDAT file to gamma 180 with zero intensities;\n"
    "           the output is FILE followed by \"f\"\n"
    "  convert  convert each IES file with type C photometry to EULUMDAT;\n"
    "           the output is FILE followed by \".ldt\"\n"
    "  report   state the light each EULUMDAT or IES file describes: the flux,\n"
    "           how much of it goes up (UL, UH, the uplight rating), the light\n"
    "           output ratios and the largest intensity; writes no file\n"
    "  --json   the reports as one JSON array, an object per FILE\n"
    "  --quiet  drop the banner, the completion line, the converter's echo and\n"
    "           factor lines, and the \"==> FILE <==\" headers; the lines that\n"
    "           remain start with \"FILE: \"\n"
    "  --       every argument after it is a FILE\n"
    "\n"
    "A FILE that is missing or not a regular file is reported and nothing is\n"
    "created; a run that does not succeed removes an empty output it created.\n"
    "\n"
    "Exit status:\n"
    "  0    every file succeeded\n"
    "  1    a file was refused (its message says why)\n"
    "  2    usage error\n"
    "  9, 24, 29, 30, 38, 39, 41, 43, 47, 59, 64\n"
    "       the I/O condition of the first file that failed (see the report\n"
    "       line on standard error)\n"
    "  129, 130, 131, 143\n"
    "       ended by SIGHUP, SIGINT, SIGQUIT or SIGTERM; later files not run\n"
    "Otherwise the status is that of the first file that did not succeed.\n";

constexpr int refused_status = 1;
constexpr int usage_status = 2;

// 128 + the signal number, as shells report a process ended by a signal.
constexpr textio::InterruptStatuses interrupt_statuses{130, 131, 129, 143};

// The exit status of one file's run.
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

int run_file(shell::Operation operation, const std::string& file) {
  const std::string output = file + (operation == shell::Operation::fill ? "f" : ".ldt");
  return exit_status(textio::run_guarded(
      [&] { shell::run_operation(operation, output, file, shell::original_name_of(file)); }));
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
    textio::platform::write_standard_output(text.data(), text.size());
  }
  return exit_status(outcome);
}

int run_reports(const std::vector<std::string>& files, bool json) {
  textio::set_console_quiet(true);
  std::vector<std::string> objects;
  int status = 0;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!json && k > 0) textio::platform::write_standard_output("\r\n", 2);
    const int file_status = report_file(files[k], json, objects);
    if (status == 0) status = file_status;
  }
  if (json) {
    std::string text = "[";
    for (std::size_t k = 0; k < objects.size(); ++k) {
      text += (k > 0 ? ",\r\n " : "\r\n ") + objects[k];
    }
    text += "\r\n]\r\n";
    textio::platform::write_standard_output(text.data(), text.size());
  }
  return status;
}

int usage_error() {
  std::fputs(usage_text.data(), stderr);
  return usage_status;
}

void write_header(const std::string& file) {
  const std::string line = "==> " + file + " <==\r\n";
  textio::platform::write_standard_output(line.data(), line.size());
}

}  // namespace

int main(int argc, char** argv) {
  textio::platform::prepare_process();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(usage_text.data(), stdout);
    std::fputs(help_text.data(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    const std::string line = "noctarix-cli version " + std::string(shell::version_text) + "\n";
    std::fputs(line.c_str(), stdout);
    return 0;
  }
  if (args.empty() || (args[0] != "fill" && args[0] != "convert" && args[0] != "report")) {
    return usage_error();
  }
  const bool reporting = args[0] == "report";
  const shell::Operation operation =
      args[0] == "fill" ? shell::Operation::fill : shell::Operation::convert;

  std::vector<std::string> files;
  bool quiet = false;
  bool json = false;
  bool options_done = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!options_done && !reporting && args[i] == "--quiet") {
      quiet = true;
    } else if (!options_done && reporting && args[i] == "--json") {
      json = true;
    } else if (!options_done && args[i] == "--") {
      options_done = true;
    } else if (!options_done && args[i].size() > 1 && args[i][0] == '-') {
      return usage_error();
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return usage_error();

  textio::set_unit_rules(
      {.exact_names = true, .input_must_exist = true, .remove_empty_created_output = true});
  textio::install_interrupts(interrupt_statuses);
  if (reporting) return run_reports(files, json);
  textio::set_console_quiet(quiet);
  int status = 0;
  for (const std::string& file : files) {
    if (quiet) {
      textio::set_console_prefix(file + ": ");
    } else if (files.size() > 1) {
      write_header(file);
    }
    const int file_status = run_file(operation, file);
    if (status == 0) status = file_status;
  }
  return status;
}
