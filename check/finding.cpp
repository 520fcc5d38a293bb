/*
 * Stores findings, counts them by the severity their rule carries and sorts them by line;
 * RepeatedFinding folds a fault seen on many lines into one finding at its first line.
 */
#include "check/finding.h"

#include <algorithm>

namespace check {

void Findings::add(std::int64_t line, Rule rule, std::string text) {
  findings_.push_back({line, rule, std::move(text)});
}

std::int64_t count_of(const std::vector<Finding>& findings, Severity severity) {
  return std::count_if(findings.begin(), findings.end(), [&](const Finding& finding) {
    return info_of(finding.rule).severity == severity;
  });
}

std::int64_t Findings::count(Severity severity) const { return count_of(findings_, severity); }

std::vector<Finding> Findings::sorted() const {
  std::vector<Finding> in_order = findings_;
  // The sort is stable, so findings on the same line keep the order in which they were added.
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return in_order;
}

void RepeatedFinding::add(std::int64_t line, std::string text) {
  // A first line of 0 marks that nothing has been recorded yet, since file lines are counted from
  // 1.
  if (first_line_ == 0) {
    first_line_ = line;
    first_text_ = std::move(text);
  } else {
    ++more_;
  }
}

void RepeatedFinding::report(Findings& findings) const {
  if (first_line_ == 0) return;
  std::string text = first_text_;
  // Example: three adds give the first text followed by " (and 2 more like it)".
  if (more_ > 0) {
    text += " (and " + std::to_string(more_) + " more like it)";
  }
  findings.add(first_line_, rule_, std::move(text));
}

std::string_view severity_text(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    case Severity::note:
      return "note";
  }
  // Reached only for a value outside the three enumerators.
  return "error";
}

}  // namespace check
