/*
 * Turns photometry reports into comma-separated rows. One fixed list of column names gives the
 * header and the number of fields in each row, and csv_row fills one string per column from a
 * report's texts and figures, leaving a field empty where a figure is absent. Every field goes
 * through the quoting step before the fields are joined by commas; the line end is left to the
 * caller.
 */
#include "report/csv_report.h"

#include <array>
#include <optional>

#include "report/intensity_classes.h"
#include "report/number_text.h"
#include "report/text_report.h"

namespace report {
namespace {

// This order must match the order of the fields csv_row builds, so a column added or moved here
// must be matched there. The error column must stay last, because a failed file writes its error
// through fields.back().
constexpr std::array<std::string_view, 22> columns{
    "file",        "kind",         "manufacturer",    "luminaire",     "catalogue",
    "lamp",        "watts",        "lamp_flux_lm",    "flux_lm",       "efficacy_lm_per_w",
    "lor_percent", "dlor_percent", "ulor_percent",    "ul_lm",         "uh_lm",
    "bug",         "cutoff",       "intensity_class", "cie_flux_code", "max_cd",
    "notes",       "error"};

// Quotes a field only when it holds a comma, a quote, a CR or an LF, and doubles each quote inside
// it: a"b becomes "a""b".
std::string field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// An absent figure gives an empty field, not 0.
std::string number(std::optional<double> value) { return value ? shortest(*value) : ""; }

// The fields, each quoted where it must be, separated by commas.
template <typename Fields>
std::string csv_line(const Fields& fields) {
  std::string row;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row += ',';
    row += field(fields[k]);
  }
  return row;
}

}  // namespace

std::string csv_header() { return csv_line(columns); }

std::string csv_row(std::string_view file, const PhotometryReport* r, std::string_view error) {
  if (r == nullptr) {
    // Brace initialisation sets only the first string to the file name; the other 21 stay empty.
    std::array<std::string, columns.size()> fields{std::string(file)};
    fields.back() = error;
    return csv_line(fields);
  }
  return csv_line(std::array<std::string, columns.size()>{
      std::string(file),
      std::string(kind_name(r->kind)),
      r->texts.manufacturer,
      r->texts.luminaire,
      r->texts.catalogue,
      r->texts.lamp,
      number(r->texts.watts),
      number(r->lamp_flux_lm),
      number(r->flux_lm),
      number(r->efficacy_lm_per_w),
      number(r->lor_percent),
      number(r->dlor_percent),
      number(r->ulor_percent),
      number(r->ul_lm),
      number(r->uh_lm),
      r->bug ? bug_text(*r->bug) : "",
      r->cutoff ? std::string(*r->cutoff) : "",
      r->intensity_class ? intensity_class_name(*r->intensity_class) : "",
      flux_code_text(r->cie_flux_code),
      number(r->max_cd),
      joined(r->notes, "; "),
      ""});
}

}  // namespace report
