/*
 * Walks an IES LM-63 file in the order of its parts: the format identifier, the keyword lines up
 * to TILT=, an included tilt block, the ten numeric values and the ballast line, the vertical and
 * horizontal angle lists, the candela values and anything after them. It adds a finding for each
 * fault it sees. Earlier steps leave state in IesWalk that later ones need: the edition picks the
 * keyword rules, a numeric line met before TILT= starts the numeric statement, and the angle
 * counts and photometric type drive the lists and the candela grid. When the records run out, a
 * step adds a finding and throws FileEnded, which run catches, so the walk stops there.
 */
#include "check/ies_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "check/statement.h"
#include "photometry/symmetry.h"
#include "photometry/loaders.h"
#include "report/number_text.h"
#include "ies/photometry.h"
#include "ies/reader.h"
#include "textio/characters.h"
#include "textio/record_sources.h"

namespace check {
namespace {

// The LM-63 editions by their first line. The 1986 edition has none: its
// first line is text of the file's own.
enum class Edition { lm_63_1986, lm_63_1991, lm_63_1995, lm_63_2002, lm_63_2019, unknown };

// The exact trimmed text of a first line and the edition it names; the comparison is
// case-sensitive.
struct Identifier {
  std::string_view text;
  Edition edition;
};
// There is no entry for 1986, so a first line matching none of these leaves edition_ at its
// default lm_63_1986.
constexpr std::array<Identifier, 4> identifiers{{
    {"IESNA91", Edition::lm_63_1991},
    {"IESNA:LM-63-1995", Edition::lm_63_1995},
    {"IESNA:LM-63-2002", Edition::lm_63_2002},
    {"IES:LM-63-2019", Edition::lm_63_2019},
}};

// The keywords that the 2002 and 2019 editions require before TILT=.
constexpr std::array<std::string_view, 2> required_keywords{"[TEST]", "[MANUFAC]"};

// Thrown after the finding that explains why the records ran out; only run catches it, so it ends
// the whole walk rather than one step.
struct FileEnded {};

// Only the text's characters are uppercased, so `start` must be given in upper case; "iesna:lm-63"
// matches "IES".
bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

// What a value of the numeric lines is called, and what it must be.
struct Value {
  std::string_view name;
  // True means the value is read as a 32-bit integer and must also be whole.
  bool integer;
};

// The ten values of the line after TILT=, then the three of the next.
constexpr std::array<Value, 10> numeric_values{{
    {"the number of lamps", false},
    {"the lumens per lamp", false},
    {"the candela multiplier", false},
    {"the number of vertical angles", true},
    {"the number of horizontal angles", true},
    {"the photometric type", true},
    {"the units type", false},
    {"the width", false},
    {"the length", false},
    {"the height", false},
}};
// The three values of the line after the ten, in file order.
constexpr std::array<Value, 3> ballast_values{{
    {"the ballast factor", false},
    {"the ballast-lamp photometric factor", false},
    {"the input watts", false},
}};

// A value read, with its line.
struct Read {
  // The line a value was taken from, so a later range check can be reported where the value
  // stands.
  std::int64_t line = 0;
  double value = 0.0;
};

class IesWalk {
 public:
  // `in_` counts the records as they are read; `findings` is held by reference and must outlive
  // the walk.
  IesWalk(textio::RecordSource& source, Findings& findings) : in_(source), findings_(findings) {}

  // The order of the steps matters: each one consumes the records the next one expects. The tilt
  // block is read only when TILT=INCLUDE was seen.
  void run() {
    try {
      identifier();
      keyword_lines();
      if (tilt_included_) tilt_block();
      numeric_lines();
      angle_lists();
      candela_values();
    } catch (const FileEnded&) {
    }
  }

 private:
  // Always consumes the first record. An exact identifier sets the edition. A line starting with
  // "IES" in any case is a warning with edition unknown. Any other line is taken as 1986 free text
  // without a finding.
  void identifier() {
    std::string_view record;
    if (!in_.next_record(record)) file_ends("the format identifier");
    const std::string_view text = textio::trim_blanks_and_tabs(record);
    for (const Identifier& known : identifiers) {
      if (text == known.text) {
        edition_ = known.edition;
        return;
      }
    }
    // A first line that starts like an identifier and is none.
    if (starts_with_ignoring_case(text, "IES")) {
      // An unknown edition, like 1986, is exempt from the keyword-line rules.
      edition_ = Edition::unknown;
      findings_.add(1, Rule::ies_identifier,
                    "the first line " + quoted(text) +
                        " is not an identifier of an edition of the format "
                        "(IESNA91, IESNA:LM-63-1995, IESNA:LM-63-2002, IES:LM-63-2019)");
    }
  }

  // The lines up to TILT=. Without one, the first line of numbers is taken
  // for the line after it.
  void keyword_lines() {
    // Indexed like required_keywords; true once a line starting with that keyword has been met.
    std::array<bool, required_keywords.size()> seen{};
    std::string_view record;
    for (;;) {
      // The records ran out before TILT=; the finding goes at the last line read and the walk
      // stops.
      if (!in_.next_record(record)) {
        findings_.add(in_.line(), Rule::tilt_missing, "the file ends without a TILT= line");
        throw FileEnded{};
      }
      // tilt_included_ records whether this TILT= line announces an included block.
      if (ies::is_tilt_line(record)) {
        tilt_included_ = ies::tilt_is_included(record);
        break;
      }
      // Only a leading '[' makes a keyword line, and only a case-sensitive prefix is compared, so
      // "[TEST] lab 12" counts as [TEST] while " [TEST]" with a leading blank does not.
      if (!record.empty() && record.front() == '[') {
        for (std::size_t k = 0; k < required_keywords.size(); ++k) {
          if (record.substr(0, required_keywords[k].size()) == required_keywords[k]) seen[k] = true;
        }
        continue;
      }
      // The record is already consumed here, so it is kept in numbers_start_; numeric_lines then
      // starts its statement on this record instead of losing it.
      if (photometry::is_numeric_line(record)) {
        findings_.add(in_.line(), Rule::tilt_missing,
                      "no TILT= line before the first line of numbers; it is read as the line "
                      "after TILT=");
        numbers_start_ = record;
        break;
      }
      // The 1991 and later editions expect every non-blank line before TILT= to be a keyword line.
      // Blank lines pass in any edition.
      const bool keyword_edition =
          edition_ != Edition::lm_63_1986 && edition_ != Edition::unknown;
      if (keyword_edition && !textio::trim_blanks_and_tabs(record).empty()) {
        findings_.add(in_.line(), Rule::ies_keyword,
                      "a line before TILT= that is not a keyword line ([KEYWORD] text)");
      }
    }
    // After the loop, in_.line() is the TILT= line or the numeric line that ended it, so a missing
    // required keyword is reported there, once per keyword.
    if (edition_ == Edition::lm_63_2002 || edition_ == Edition::lm_63_2019) {
      for (std::size_t k = 0; k < required_keywords.size(); ++k) {
        if (seen[k]) continue;
        findings_.add(in_.line(), Rule::ies_keyword,
                      "no " + std::string(required_keywords[k]) +
                          " keyword line before TILT=, which this edition requires");
      }
    }
  }

  [[noreturn]] void file_ends(const std::string& what) {
    findings_.add(std::max<std::int64_t>(in_.line(), 1), Rule::missing_line,
                  "the file ends at line " + std::to_string(in_.line()) + " before " + what);
    throw FileEnded{};
  }

  void not_a_number(const Taken& taken, std::string_view what) {
    findings_.add(taken.line, Rule::not_a_number,
                  std::string(what) + " " + quoted(taken.text) + " is not a number");
  }

  // One value of a statement into a real; an integer value must be whole.
  // Empty where it is not a number.
  std::optional<Read> value(Statement& statement, const Value& value) {
    // An integer is read into 32 bits and widened to the real, so later range checks work on
    // `real` for either kind of value.
    double real = 0.0;
    std::optional<Taken> taken;
    std::int32_t integer = 0;
    if (value.integer) {
      taken = statement.read(integer);
      real = integer;
    } else {
      taken = statement.read(real);
    }
    // No value at all means the records ran out, which ends the walk here.
    if (!taken) file_ends(std::string(value.name));
    // A whole-number read is re-parsed as a real. A fractional text is reported but still kept,
    // with the finding naming the integer the statement produced.
    if (taken->number && value.integer && !taken->text.empty()) {
      if (const std::optional<double> v = real_value(taken->text); v && *v != std::trunc(*v)) {
        findings_.add(taken->line, Rule::not_an_integer,
                      std::string(value.name) + " " + quoted(taken->text) +
                          " is not a whole number: read as " + std::to_string(integer));
      }
    }
    // A text that parses as a real but was not taken as an integer is reported as not-an-integer
    // rather than not-a-number. Either way the value is empty, so the range checks later pass over
    // it.
    if (!taken->number) {
      if (value.integer && real_value(taken->text)) {
        findings_.add(taken->line, Rule::not_an_integer,
                      std::string(value.name) + " " + quoted(taken->text) +
                          " is not a whole number of 32 bits");
      } else {
        not_a_number(*taken, value.name);
      }
      return std::nullopt;
    }
    return Read{taken->line, real};
  }

  // After the last value of a line's statement, the rest of its line.
  void rest_of_line(const Statement& statement, std::string_view what) {
    // A non-blank remainder after the last wanted value is only a warning at the current line;
    // nothing else reads it.
    const std::string_view rest = textio::trim_blanks_and_tabs(statement.rest_of_record());
    if (rest.empty()) return;
    findings_.add(in_.line(), Rule::extra_values,
                  "the line holds more than " + std::string(what) + ": " + quoted(rest) +
                      " is passed over");
  }

  // `read` must hold a value: every caller tests it first.
  void out_of_range(const std::optional<Read>& read, std::string_view name, std::string_view rule) {
    findings_.add(read->line, Rule::out_of_range,
                  std::string(name) + " is " + report::shortest(read->value) + ": it must be " +
                      std::string(rule));
  }

  // The geometry and the tilt count are each read as their own statement. A count below 1 is
  // reported, and read_list then takes no values for either list.
  void tilt_block() {
    // A block cut off by the end of the file is reported under tilt-block rather than
    // missing-line, then stops the walk like file_ends.
    const auto ends = [&](std::string_view what) {
      findings_.add(std::max<std::int64_t>(in_.line(), 1), Rule::tilt_block,
                    "the TILT=INCLUDE block ends with the file at line " +
                        std::to_string(in_.line()) + ", before " + std::string(what));
      throw FileEnded{};
    };
    std::int32_t geometry = 0;
    Statement geometry_statement(in_);
    std::optional<Taken> taken = geometry_statement.read(geometry);
    if (!taken) ends("the lamp-to-luminaire geometry");
    if (!taken->number) not_a_number(*taken, "the lamp-to-luminaire geometry");
    std::int32_t count = 0;
    Statement count_statement(in_);
    taken = count_statement.read(count);
    if (!taken) ends("the number of tilt angles");
    if (!taken->number) not_a_number(*taken, "the number of tilt angles");
    if (taken->number && count < 1) {
      findings_.add(taken->line, Rule::tilt_block,
                    "the number of tilt angles is " + std::to_string(count) +
                        ": it must be at least 1");
    }
    for (std::string_view list : {"the tilt angles", "the multiplying factors"}) {
      // The tilt angles and factors are only counted, not checked. A short list ends the walk only
      // when the records have run out.
      if (read_list(count, list, [](const Taken&, double) {}).count < count && in_.at_end()) {
        ends(list);
      }
    }
  }

  // What a list statement took.
  struct ListRead {
    // A run counts as many values as it repeats; a non-number counts as one.
    std::int64_t count = 0;      // values taken
    // Stays 0 when nothing was taken.
    std::int64_t last_line = 0;  // the line of the last of them
  };

  // Reads up to `count` values of a statement, calling `each` for every run
  // of values that are numbers.
  template <typename Each>
  ListRead read_list(Statement& statement, std::int64_t count, std::string_view what, Each each) {
    // Non-numbers are collected in one RepeatedFinding, so a list full of them gives a single
    // finding. Each non-number still counts as one value, so the list does not read past its
    // length.
    RepeatedFinding not_numbers(Rule::not_a_number);
    ListRead list;
    while (list.count < count) {
      double value = 0.0;
      // At most the values still wanted are taken as one run, so a run never overshoots `count`.
      const std::optional<Taken> taken = statement.read_run(value, count - list.count);
      // Nothing more to take: the caller tells from in_.at_end() whether the records ran out.
      if (!taken || taken->count == 0) break;
      list.last_line = taken->line;
      if (!taken->number) {
        not_numbers.add(taken->line, std::string(what) + " " + quoted(taken->text) +
                                         " is not a number");
        ++list.count;
        continue;
      }
      each(*taken, value);
      list.count += taken->count;
    }
    not_numbers.report(findings_);
    return list;
  }

  // A count of 0 or less returns at once, without opening a statement, so no record is consumed
  // for an empty list.
  template <typename Each>
  ListRead read_list(std::int64_t count, std::string_view what, Each each) {
    if (count <= 0) return {};
    Statement statement(in_);
    return read_list(statement, count, what, each);
  }

  // The statement starts on the numeric line keyword_lines already consumed, when there was one,
  // and on the next record otherwise.
  void numeric_lines() {
    std::optional<Statement> numbers;
    if (numbers_start_) {
      numbers.emplace(in_, textio::FreeFormOptions{}, *numbers_start_);
    } else {
      numbers.emplace(in_);
    }
    // An entry stays empty where the value was not a number; the checks below skip empty entries.
    std::array<std::optional<Read>, numeric_values.size()> v;
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = value(*numbers, numeric_values[k]);
    rest_of_line(*numbers, "the ten values of the line after TILT=");
    Statement ballast(in_);
    std::array<std::optional<Read>, ballast_values.size()> b;
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = value(ballast, ballast_values[k]);
    rest_of_line(ballast, "the three values of the ballast line");

    // The names bind in the order of numeric_values.
    const auto& [lamps, lumens, multiplier, vertical, horizontal, type, units, width, length,
                 height] = v;
    if (lamps && lamps->value < 1.0) out_of_range(lamps, "the number of lamps", "at least 1");
    // Example: 0 and -2 are reported, while 1000 and -1 pass.
    if (lumens && !(lumens->value > 0.0 || lumens->value == -1.0)) {
      out_of_range(lumens, "the lumens per lamp", "above 0, or -1 for absolute photometry");
    }
    if (multiplier && multiplier->value <= 0.0) {
      out_of_range(multiplier, "the candela multiplier", "above 0");
    }
    // The pointer comparison picks the name of the count being reported.
    for (const std::optional<Read>* count : {&vertical, &horizontal}) {
      if (*count && (*count)->value < 1.0) {
        out_of_range(*count,
                     count == &vertical ? "the number of vertical angles"
                                        : "the number of horizontal angles",
                     "at least 1");
      }
    }
    // Types 2 and 3 are valid in the format, so they only get a note that the conversion needs
    // type C; any other value is out of range.
    if (type) {
      const double t = type->value;
      if (t == 2.0 || t == 3.0) {
        findings_.add(type->line, Rule::not_type_c,
                      std::string("photometric type ") + (t == 2.0 ? "2 (B)" : "3 (A)") +
                          ": the conversion needs type C (1)");
      } else if (t != 1.0) {
        out_of_range(type, "the photometric type", "1 (C), 2 (B) or 3 (A)");
      }
    }
    if (units && units->value != 1.0 && units->value != 2.0) {
      out_of_range(units, "the units type", "1 (feet) or 2 (metres)");
    }
    if (b[0] && b[0]->value <= 0.0) out_of_range(b[0], "the ballast factor", "above 0");

    // The counts are truncated to integers. An unread count becomes 0, so that list is empty and
    // candela_values skips the grid.
    vertical_count_ = vertical ? static_cast<std::int64_t>(vertical->value) : 0;
    horizontal_count_ = horizontal ? static_cast<std::int64_t>(horizontal->value) : 0;
    // The angle checks after the lists apply only when the type is exactly 1.
    type_c_ = type && type->value == 1.0;
  }

  // An angle list: rising, with its first and last value.
  struct AngleList {
    std::optional<Read> first;
    std::optional<Read> last;
    std::int64_t count = 0;
    // The angles with their repeats, handed to choose_symmetry by horizontal_form.
    ies::ValueList values;
  };

  // Each run is compared with the last angle read before it. An angle not above that one, or a run
  // repeating one angle, is an angle-order fault, and all such faults on the list give one
  // finding. Example: 0, 10, 5 gives "vertical angle 5 does not rise from 10".
  AngleList angle_list(std::int64_t count, std::string_view name) {
    AngleList list;
    RepeatedFinding not_rising(Rule::angle_order);
    const std::string what = std::string(name) + " angles";
    list.count = read_list(count, "a " + std::string(name) + " angle", [&](const Taken& taken, double angle) {
      if (list.last && (angle <= list.last->value)) {
        not_rising.add(taken.line, std::string(name) + " angle " + report::shortest(angle) +
                                       " does not rise from " + report::shortest(list.last->value) +
                                       " (line " + std::to_string(list.last->line) + ")");
      }
      if (taken.count > 1) {
        not_rising.add(taken.line, std::string(name) + " angle " + report::shortest(angle) +
                                       " stands " + std::to_string(taken.count) + " times");
      }
      if (!list.first) list.first = Read{taken.line, angle};
      list.last = Read{taken.line, angle};
      list.values.append(angle, taken.count);
    }).count;
    not_rising.report(findings_);
    // A short list ends the walk only when the records ran out; the rest of the file could not be
    // placed.
    if (list.count < count && in_.at_end()) {
      file_ends(std::to_string(count - list.count) + " more " + what + " (" +
                std::to_string(list.count) + " of " + std::to_string(count) + " read)");
    }
    return list;
  }

  // Both lists are read whatever the type, because the candela values follow them.
  void angle_lists() {
    const AngleList vertical = angle_list(vertical_count_, "vertical");
    const AngleList horizontal = angle_list(horizontal_count_, "horizontal");
    if (!type_c_) return;
    if (vertical.first && vertical.first->value != 0.0 && vertical.first->value != 90.0) {
      findings_.add(vertical.first->line, Rule::first_angle,
                    "the first vertical angle is " + report::shortest(vertical.first->value) +
                        ": for type C it must be 0 or 90");
    }
    // The last angle is judged only when the whole list was read; otherwise it is not the file's
    // last angle.
    if (vertical.last && vertical.count == vertical_count_ && vertical.last->value != 90.0 &&
        vertical.last->value != 180.0) {
      findings_.add(vertical.last->line, Rule::angle_range,
                    "the last vertical angle is " + report::shortest(vertical.last->value) +
                        ": for type C it must be 90 or 180");
    }
    if (horizontal.first && horizontal.count == horizontal_count_) {
      horizontal_form(horizontal);
    }
  }

  // The forms of horizontal angles the conversion knows: 0 alone, 0 to 90,
  // 0 to 180, 90 to 270 and 0 to 360. Any other is told with what the
  // conversion makes of it: it goes by the last angle.
  void horizontal_form(const AngleList& list) {
    using photometry::IesHorizontalForm;
    // An IesPhotometry with only the horizontal count and angles filled in is enough for
    // choose_symmetry to pick a form.
    const double first = list.first->value;
    const double last = list.last->value;
    ies::IesPhotometry photometry;
    photometry.horizontal_angle_count = static_cast<std::int32_t>(list.count);
    photometry.horizontal_angles = list.values;
    const IesHorizontalForm form = photometry::choose_symmetry(photometry).form;
    // A form is accepted as known when it is 90 to 270, a single plane with exactly one angle, or
    // a quadrant, half or full circle starting at 0. Example: angles 10 to 90 taken as quadrant
    // are reported, because the first is not 0.
    const bool known = form == IesHorizontalForm::half_90_270 ||
                       (form == IesHorizontalForm::one_plane && list.count == 1) ||
                       (first == 0.0 && (form == IesHorizontalForm::quadrant ||
                                         form == IesHorizontalForm::half_0_180 ||
                                         form == IesHorizontalForm::full_circle));
    if (known) return;
    std::string made;
    switch (form) {
      case IesHorizontalForm::one_plane:
        made = "takes them for a luminaire symmetric about the vertical axis, by the last angle";
        break;
      case IesHorizontalForm::quadrant:
        made = "takes them as symmetric to the C0-C180 and C90-C270 planes, by the last angle";
        break;
      case IesHorizontalForm::half_0_180:
        made = "takes them as symmetric to the C0-C180 plane, by the last angle";
        break;
      case IesHorizontalForm::half_90_270:
      case IesHorizontalForm::full_circle:
      case IesHorizontalForm::other:
        made = "keeps the planes as read";
        break;
    }
    findings_.add(list.first->line, Rule::horizontal_form,
                  "horizontal angles " + report::shortest(first) + " to " + report::shortest(last) +
                      " are none of the forms 0, 0 to 90, 0 to 180, 90 to 270, 0 to 360: the "
                      "conversion " +
                      made);
  }

  // No grid is checked when either count is below 1, which includes a count that could not be
  // read. Example: 19 vertical x 1 horizontal gives 19 values.
  void candela_values() {
    if (vertical_count_ < 1 || horizontal_count_ < 1) return;
    const std::int64_t count = vertical_count_ * horizontal_count_;
    RepeatedFinding negatives(Rule::negative_intensity);
    std::int64_t first_line = 0;
    bool all_zero = true;
    Statement statement(in_);
    const ListRead read =
        read_list(statement, count, "candela value", [&](const Taken& taken, double v) {
          if (first_line == 0) first_line = taken.line;
          if (v != 0.0) all_zero = false;
          if (v < 0.0) negatives.add(taken.line, "candela value " + report::shortest(v) + " is negative");
        });
    negatives.report(findings_);
    // The all-zero warning needs at least one number read (first_line > 0); non-numbers neither
    // set nor clear all_zero.
    if (first_line > 0 && all_zero) {
      findings_.add(first_line, Rule::zero_intensities, "every candela value is 0");
    }
    // Short at the end of the file: the finding goes at the line of the last value taken, or the
    // current line if none was taken. The early return means nothing is looked for after the
    // values.
    if (read.count < count && in_.at_end()) {
      const std::int64_t line = read.last_line > 0 ? read.last_line : in_.line();
      findings_.add(std::max<std::int64_t>(line, 1), Rule::missing_line,
                    "the candela values end at line " + std::to_string(line) + " after " +
                        std::to_string(read.count) + " of " + std::to_string(count) + " (" +
                        std::to_string(vertical_count_) + " vertical x " +
                        std::to_string(horizontal_count_) + " horizontal angles)");
      return;
    }
    // The same statement is read on, so values left on the last candela line count as extra too.
    extra_values(statement, read.last_line);
  }

  // What follows the last candela value, read on as the same stream.
  void extra_values(Statement& statement, std::int64_t last_line) {
    // Runs are read with no limit until nothing is left. A number run adds its length and a
    // non-number adds 1, so "0 0 x" counts as 3 values.
    std::int64_t first = 0;
    std::int64_t count = 0;
    for (;;) {
      double ignored = 0.0;
      const std::optional<Taken> taken =
          statement.read_run(ignored, std::numeric_limits<std::int64_t>::max());
      if (!taken || taken->count == 0) break;
      if (first == 0) first = taken->line;
      count += taken->number ? taken->count : 1;
    }
    if (count == 0) return;
    findings_.add(first, Rule::extra_values,
                  std::to_string(count) + (count == 1 ? " value" : " values") +
                      " after the last candela value (line " + std::to_string(last_line) +
                      "): nothing reads " + (count == 1 ? "it" : "them"));
  }

  textio::NumberedRecords in_;
  Findings& findings_;
  // A file without a known identifier, or with no IES-like first line, is treated as 1986.
  Edition edition_ = Edition::lm_63_1986;
  bool tilt_included_ = false;
  // Set only when a numeric line ended the keyword lines without a TILT= line.
  std::optional<std::string_view> numbers_start_;
  std::int64_t vertical_count_ = 0;
  std::int64_t horizontal_count_ = 0;
  bool type_c_ = false;
};

}  // namespace

// Findings come out in the order the walk makes them; check_records sorts them by line afterwards.
void check_ies(textio::RecordSource& source, Findings& findings) {
  IesWalk(source, findings).run();
}

}  // namespace check
