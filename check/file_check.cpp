#include "check/file_check.h"

#include <algorithm>

#include "check/eulumdat_check.h"
#include "check/ies_check.h"
#include "textio/characters.h"
#include "textio/text_unit.h"

namespace check {
namespace {

bool starts_like_ies(std::string_view first_line) {
  const std::string_view text = textio::trim_blanks_and_tabs(first_line);
  return text.substr(0, 5) == "IESNA" || text.substr(0, 9) == "IES:LM-63";
}

std::optional<report::FileKind> kind_of(textio::TextUnit& input) {
  std::string_view first;
  const bool ies_identifier = input.next_record(first) && starts_like_ies(first);
  input.rewind();
  if (ies_identifier) return report::FileKind::ies;
  const std::optional<report::FileKind> kind = report::kind_of_file(input);
  input.rewind();
  return kind;
}

}  // namespace

std::int64_t FileCheck::count(Severity severity) const {
  return std::count_if(findings.begin(), findings.end(), [&](const Finding& finding) {
    return info_of(finding.rule).severity == severity;
  });
}

FileCheck check_file(std::string_view file) {
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, file);
  FileCheck result;
  result.kind = kind_of(input);
  Findings findings;
  if (!result.kind) {
    findings.add(1, Rule::not_photometry,
                 std::string(report::neither_kind_message) +
                     ": no TILT= line, and no number on the lines after the first");
  } else if (*result.kind == report::FileKind::eulumdat) {
    check_eulumdat(input, findings);
  } else {
    check_ies(input, findings);
  }
  textio::close_text_unit(textio::input_unit);
  result.findings = findings.sorted();
  return result;
}

}  // namespace check
