/*
 * Turns a file's check findings into text in two forms: compiler-style lines, one per finding plus
 * a closing count line, or one JSON object for the file. Each finding holds only its rule, line
 * and text; its severity and code come from info_of.
 */
#include "check/check_output.h"

#include "report/json_report.h"

namespace check {
namespace {

// Adds an s to every count but exactly 1: 1 gives "1 error", 0 gives "0 errors", 2 gives "2
// warnings".
std::string counted(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> check_lines(std::string_view file, const FileCheck& check) {
  std::vector<std::string> lines;
  for (const Finding& finding : check.findings) {
    const RuleInfo& info = info_of(finding.rule);
    lines.push_back(std::string(file) + ":" + std::to_string(finding.line) + ": " +
                    std::string(severity_text(info.severity)) + ": " + finding.text + " [" +
                    std::string(info.code) + "]");
  }
  // The summary line comes last and is written even without findings, as "a.ldt: 0 errors, 0
  // warnings".
  lines.push_back(std::string(file) + ": " + counted(check.count(Severity::error), "error") +
                  ", " + counted(check.count(Severity::warning), "warning"));
  return lines;
}

std::string check_json(std::string_view file, const FileCheck* check, std::string_view error) {
  std::string json = "{\"file\": " + report::json_string(file) + ", \"kind\": ";
  // A null check stands for a file that could not be read; kind is also null when the check holds
  // no kind.
  if (check == nullptr || !check->kind) {
    json += "null";
  } else {
    json += *check->kind == photometry::FileKind::eulumdat ? "\"eulumdat\"" : "\"ies\"";
  }
  // Without a check both counts are written as 0.
  const auto count = [&](Severity severity) {
    return std::to_string(check != nullptr ? check->count(severity) : 0);
  };
  json += ", \"errors\": " + count(Severity::error) + ", \"warnings\": " +
          count(Severity::warning) + ", \"findings\": [";
  if (check != nullptr) {
    for (std::size_t k = 0; k < check->findings.size(); ++k) {
      const Finding& finding = check->findings[k];
      const RuleInfo& info = info_of(finding.rule);
      json += std::string(k > 0 ? ", " : "") + "{\"line\": " + std::to_string(finding.line) +
              ", \"severity\": \"" + std::string(severity_text(info.severity)) +
              "\", \"code\": \"" + std::string(info.code) + "\", \"text\": " +
              report::json_string(finding.text) + "}";
    }
  }
  // error is null whenever a check is given, whatever `error` holds; only without a check is its
  // text written, quoted by json_string.
  json += "], \"error\": " + (check != nullptr ? std::string("null") : report::json_string(error)) + "}";
  return json;
}

}  // namespace check
