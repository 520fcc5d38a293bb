/*
 * Decides whether a file of records is IES or EULUMDAT, runs the matching check and returns its
 * findings in a FileCheck, sorted by line. The source is rewound after its kind is told and again
 * before the EULUMDAT head is compared, because each pass reads from the first record. The head
 * comparison runs only when the EULUMDAT check found no errors. It loads the file as a light
 * distribution with console output captured, and turns each disagreement of the head with the
 * computed figures into a DFF or LORL warning.
 */
#include "check/file_check.h"

#include <string>
#include <vector>

#include "check/eulumdat_check.h"
#include "check/ies_check.h"
#include "eulumdat/layout.h"
#include "photometry/loaders.h"
#include "report/figures.h"
#include "report/notes.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/io_failure.h"
#include "textio/text_unit.h"

namespace check {
namespace {

using photometry::FileKind;

// Case-sensitive prefix test after trimming blanks and tabs; substr on a shorter line yields the
// whole line, so a short first line just fails to match.
bool starts_like_ies(std::string_view first_line) {
  const std::string_view text = textio::trim_blanks_and_tabs(first_line);
  return text.substr(0, 5) == "IESNA" || text.substr(0, 9) == "IES:LM-63";
}

// The identifier test comes first, so a first line like an IES identifier makes an IES file even
// without a TILT= line; an empty source fails it and falls through to kind_of_file. Both paths
// rewind before returning.
std::optional<FileKind> kind_of(textio::RereadableSource& input) {
  std::string_view first;
  const bool ies_identifier = input.next_record(first) && starts_like_ies(first);
  input.rewind();
  if (ies_identifier) return FileKind::ies;
  const std::optional<FileKind> kind = photometry::kind_of_file(input);
  input.rewind();
  return kind;
}

// Console lines kept from the screen while it lives.
class ConsoleKept {
 public:
  // Construction points the console capture at lines_ and destruction clears it, so capture lasts
  // exactly the object's scope; copying is deleted because the capture refers to this object's
  // vector.
  ConsoleKept() { textio::set_console_capture(&lines_); }
  ~ConsoleKept() { textio::set_console_capture(nullptr); }
  ConsoleKept(const ConsoleKept&) = delete;
  ConsoleKept& operator=(const ConsoleKept&) = delete;

 private:
  std::vector<std::string> lines_;
};

// The head of a EULUMDAT file against the report's figures of its data: the
// DFF (line 22) and the LORL (line 23), as the report notes them.
void check_head_against_data(textio::RereadableSource& input, Findings& findings) {
  input.rewind();
  std::optional<photometry::LightDistribution> distribution;
  try {
    const ConsoleKept kept;
    distribution = photometry::eulumdat_distribution(input);
  } catch (const textio::RunStopped&) {
    return;  // a grid too large to hold: no figures
  } catch (const textio::IoFailure& failure) {
    // End-of-file, syntax and conversion failures only mean there are no figures to compare; any
    // other I/O failure goes on to the caller.
    if (failure.condition != textio::IoCondition::end_of_file &&
        failure.condition != textio::IoCondition::syntax_error &&
        failure.condition != textio::IoCondition::conversion_error) {
      throw;
    }
    return;
  }
  const report::Figures figures = report::compute_figures(*distribution);
  for (const report::HeadDisagreement& disagreement :
       report::head_disagreements(*distribution, figures)) {
    // A disagreement on the downward flux fraction line becomes header-dff; a disagreement on any
    // other line is filed as header-lorl.
    const bool dff =
        disagreement.line == static_cast<int>(eulumdat::HeadLine::downward_flux_fraction);
    const Rule rule = dff ? Rule::header_dff : Rule::header_lorl;
    findings.add(disagreement.line, rule, disagreement.text);
  }
}

}  // namespace

std::int64_t FileCheck::count(Severity severity) const { return count_of(findings, severity); }

FileCheck check_file(std::string_view file) {
  FileCheck result = check_records(textio::open_text_unit(textio::input_unit, file));
  textio::close_text_unit(textio::input_unit);
  return result;
}

FileCheck check_records(textio::RereadableSource& input) {
  FileCheck result;
  result.kind = kind_of(input);
  Findings findings;
  if (!result.kind) {
    findings.add(1, Rule::not_photometry,
                 std::string(photometry::neither_kind_message) +
                     ": no TILT= line, and no number on the lines after the first");
  } else if (*result.kind == FileKind::eulumdat) {
    check_eulumdat(input, findings);
    // The figures need a file that the readers take as it is.
    if (findings.count(Severity::error) == 0) check_head_against_data(input, findings);
  } else {
    check_ies(input, findings);
  }
  result.findings = findings.sorted();
  return result;
}

}  // namespace check
