// The findings of a check: the line, the rule it breaks (a stable code and
// a severity), and what is wrong in words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Severity { error, warning, note };

enum class Rule {
  not_photometry,
  missing_line,
  empty_line,
  extra_values,
  not_a_number,
  not_an_integer,
  out_of_range,
  symmetry_planes,
  first_angle,
  angle_range,
  angle_order,
  angle_spacing,
  negative_intensity,
  zero_intensities,
  no_lamp_flux,
  decimal_comma,
  header_dff,
  header_lorl,
  gamma_below_180,
  ies_identifier,
  ies_keyword,
  tilt_missing,
  tilt_block,
  not_type_c,
  horizontal_form,
};

struct RuleInfo {
  Rule rule;
  std::string_view code;  // stable: users filter on it
  Severity severity;
};

// Every rule once, with its code and severity; the README lists the same.
constexpr std::array<RuleInfo, 25> rules{{
    {Rule::not_photometry, "not-photometry", Severity::error},
    {Rule::missing_line, "missing-line", Severity::error},
    {Rule::empty_line, "empty-line", Severity::error},
    {Rule::extra_values, "extra-values", Severity::warning},
    {Rule::not_a_number, "not-a-number", Severity::error},
    {Rule::not_an_integer, "not-an-integer", Severity::error},
    {Rule::out_of_range, "out-of-range", Severity::error},
    {Rule::symmetry_planes, "symmetry-planes", Severity::error},
    {Rule::first_angle, "first-angle", Severity::error},
    {Rule::angle_range, "angle-range", Severity::error},
    {Rule::angle_order, "angle-order", Severity::error},
    {Rule::angle_spacing, "angle-spacing", Severity::warning},
    {Rule::negative_intensity, "negative-intensity", Severity::error},
    {Rule::zero_intensities, "zero-intensities", Severity::warning},
    {Rule::no_lamp_flux, "no-lamp-flux", Severity::note},
    {Rule::decimal_comma, "decimal-comma", Severity::note},
    {Rule::header_dff, "header-dff", Severity::warning},
    {Rule::header_lorl, "header-lorl", Severity::warning},
    {Rule::gamma_below_180, "gamma-below-180", Severity::note},
    {Rule::ies_identifier, "ies-identifier", Severity::warning},
    {Rule::ies_keyword, "ies-keyword", Severity::warning},
    {Rule::tilt_missing, "tilt-missing", Severity::error},
    {Rule::tilt_block, "tilt-block", Severity::error},
    {Rule::not_type_c, "not-type-c", Severity::note},
    {Rule::horizontal_form, "horizontal-form", Severity::note},
}};

constexpr const RuleInfo& info_of(Rule rule) {
  for (const RuleInfo& info : rules) {
    if (info.rule == rule) return info;
  }
  return rules.front();
}

struct Finding {
  std::int64_t line = 0;  // 1 for the first line of the file
  Rule rule = Rule::not_photometry;
  std::string text;
};

// How many of the findings have the severity.
std::int64_t count_of(const std::vector<Finding>& findings, Severity severity);

// The findings of one file as a check makes them.
class Findings {
 public:
  void add(std::int64_t line, Rule rule, std::string text);
  std::int64_t count(Severity severity) const;
  // The findings in line order (the order made within a line).
  std::vector<Finding> sorted() const;

 private:
  std::vector<Finding> findings_;
};

// A fault that may stand on many lines (every intensity negative): one
// finding at the first, saying how many more lines have it.
class RepeatedFinding {
 public:
  explicit RepeatedFinding(Rule rule) : rule_(rule) {}
  void add(std::int64_t line, std::string text);
  // Adds the finding, if any line had the fault.
  void report(Findings& findings) const;

 private:
  Rule rule_;
  std::int64_t first_line_ = 0;
  std::string first_text_;
  std::int64_t more_ = 0;
};

std::string_view severity_text(Severity severity);

}  // namespace check
