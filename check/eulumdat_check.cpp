/*
 * Checks an EULUMDAT file line by line against eulumdat::file_layout and records each finding with
 * its line. EulumdatWalk reads the sections in layout order, so the counts and indicators read
 * first decide how many lines the later sections take. A count that holds no number stops the walk
 * at the first section that needs it. A file that ends early adds one missing-line finding and
 * unwinds through FileEnded to run(). After the walk, the angles read so far are checked for
 * start, range, order, spacing and symmetry, and the findings that can recur on many lines are
 * handed over last.
 */
#include "check/eulumdat_check.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/statement.h"
#include "photometry/loaders.h"
#include "report/number_text.h"
#include "eulumdat/layout.h"
#include "eulumdat/reader.h"
#include "textio/characters.h"

namespace check {
namespace {

using eulumdat::Item;
using eulumdat::Section;

// Indexed by a line's place within the head_texts section; content() reads it with at().
constexpr std::array<std::string_view, 18> head_text_contents{
    "the measurement report number",
    "the luminaire name",
    "the luminaire number",
    "the file name",
    "the date and user",
    "the length or diameter of the luminaire",
    "the width of the luminaire",
    "the height of the luminaire",
    "the length or diameter of the luminous area",
    "the width of the luminous area",
    "the height of the luminous area in the C0 plane",
    "the height of the luminous area in the C90 plane",
    "the height of the luminous area in the C180 plane",
    "the height of the luminous area in the C270 plane",
    "the downward flux fraction (DFF)",
    "the light output ratio (LORL)",
    "the conversion factor for the intensities",
    "the tilt during measurement",
};

// Indexed by a line's place within one lamp set, as index % lamp_set_line_count in content().
constexpr std::array<std::string_view, 6> lamp_set_contents{
    "the number of lamps",    "the type of lamps",        "the total luminous flux",
    "the colour temperature", "the colour rendering index", "the power including ballast",
};

// Angles that differ by less than this are the same (two decimals written).
constexpr double angle_tolerance = 0.005;

// The file ended where a line was still needed; the walk stops.
struct FileEnded {};

// A comma between two digits of a line's first value (read as a point).
bool has_decimal_comma(std::string_view record) {
  // Skips leading blanks, then scans the first token up to a blank or '/'. Only its first comma
  // decides: "1,5" and "12,5,3" give true, ",5" and "1,a" give false.
  std::size_t pos = 0;
  while (pos < record.size() && textio::is_blank(record[pos])) ++pos;
  for (; pos < record.size() && !textio::is_blank(record[pos]) && record[pos] != '/'; ++pos) {
    if (record[pos] != ',') continue;
    return pos > 0 && textio::is_digit(record[pos - 1]) && pos + 1 < record.size() &&
           textio::is_digit(record[pos + 1]);
  }
  return false;
}

// An angle read, with its line.
struct Angle {
  std::int64_t line;
  double value;
};

// Holds the whole state of one check; check_eulumdat builds one for a source and calls run() once.
class EulumdatWalk {
 public:
  EulumdatWalk(textio::RecordSource& source, Findings& findings)
      : in_(source), findings_(findings) {}

  void run() {
    // A FileEnded from any read ends the walk here. Its finding was already added by file_ends,
    // and the angle checks below still run on the angles read so far.
    try {
      // Trailing lines are looked at only when every section was read, not when the walk stopped
      // at a count that held no number.
      if (walk()) extra_lines();
    } catch (const FileEnded&) {
    }
    check_angles();
    // The repeated findings are handed over after all single findings.
    for (const RepeatedFinding* repeated :
         {&empty_lines_, &decimal_commas_, &not_numbers_, &negatives_}) {
      repeated->report(findings_);
    }
  }

 private:
  // True when every part of the layout was read.
  bool walk() {
    // Order matters: lines_of() sizes each section from counts already stored in record_, so a
    // count section has to be read before the sections it sizes.
    for (const Section& section : eulumdat::file_layout) {
      if (section.integer_field != nullptr) {
        // A count without a number is noted in unknown_, and the walk goes on until a section that
        // needs it.
        if (!count_line(section)) unknown_.push_back(section.item);
      } else if (section.real_field != nullptr) {
        // The member pointer stores the value in record_; lines_ keeps its line, where a spacing
        // finding is later placed.
        record_.*section.real_field = real_line(section, 0);
        lines_[section.item] = in_.line();
      } else if (section.item == Item::c_angles || section.item == Item::gamma_angles) {
        // Without the matching count the number of angle lines is unknown, so the walk stops, and
        // extra_lines is then skipped.
        if (!known(section.item == Item::c_angles ? Item::c_plane_count : Item::gamma_count)) {
          return false;
        }
        angle_lines(section);
      } else if (section.item == Item::intensities) {
        // The intensities also need the symmetry, from which stored_plane_count derives the stored
        // planes together with Mc. A false result from it stops the walk as well.
        if (!known(Item::symmetry_indicator) || !known(Item::c_plane_count) ||
            !known(Item::gamma_count) || !eulumdat::stored_plane_count(
                                             record_.symmetry_indicator, record_.c_plane_count)) {
          return false;
        }
        intensity_lines(section);
      } else {
        // Lamp-set lines are counted from n, so they wait on it as the angles wait on their
        // counts.
        if (section.item == Item::lamp_sets && !known(Item::lamp_set_count)) return false;
        text_lines(section);
      }
    }
    return true;
  }

  // A linear scan; unknown_ grows only by count sections whose line held no number.
  bool known(Item item) const {
    for (Item unknown : unknown_) {
      if (unknown == item) return false;
    }
    return true;
  }

  std::int64_t lines_of(const Section& section) const {
    return eulumdat::line_count(section, eulumdat::counts_of(record_));
  }

  // What line `index` of a section should hold, for the messages.
  std::string content(const Section& section, std::int64_t index) const {
    // k is the 1-based position used in the messages.
    const std::string k = std::to_string(index + 1);
    switch (section.item) {
      case Item::identification:
        return "the identification of the data's source";
      case Item::type_indicator:
        return "the type indicator";
      case Item::symmetry_indicator:
        return "the symmetry indicator";
      case Item::c_plane_count:
        return "the number of C-planes (Mc)";
      case Item::c_plane_spacing:
        return "the distance between C-planes (Dc)";
      case Item::gamma_count:
        return "the number of gamma angles (Ng)";
      case Item::gamma_spacing:
        return "the distance between gamma angles (Dg)";
      case Item::head_texts:
        return std::string(head_text_contents.at(static_cast<std::size_t>(index)));
      case Item::lamp_set_count:
        return "the number of lamp sets (n)";
      case Item::lamp_sets:
        return std::string(lamp_set_contents.at(
                   static_cast<std::size_t>(index % eulumdat::lamp_set_line_count))) +
               " of lamp set " + std::to_string(index / eulumdat::lamp_set_line_count + 1);
      case Item::direct_ratios:
        return "direct ratio " + k + " of 10";
      case Item::c_angles:
        return "C-angle " + k + " of " + std::to_string(record_.c_plane_count);
      case Item::gamma_angles:
        return "gamma angle " + k + " of " + std::to_string(record_.gamma_count);
      case Item::intensities: {
        // The index runs gamma-first within each stored plane: with Ng 91, index 95 gives gamma
        // angle 5 of 91 in stored C-plane 2.
        const std::int64_t ng = record_.gamma_count;
        return "the intensity at gamma angle " + std::to_string(index % ng + 1) + " of " +
               std::to_string(ng) + " in stored C-plane " + std::to_string(index / ng + 1);
      }
    }
    // Reached only for an item outside the switch; the message then has empty content.
    return {};
  }

  // Marked noreturn: every caller goes on as if the read succeeded, relying on the throw after a
  // failed read.
  [[noreturn]] void file_ends(std::int64_t missing, const std::string& content) {
    std::string text;
    if (missing > in_.line()) {
      text = "the file ends after line " + std::to_string(in_.line()) + ": line " +
             std::to_string(missing) + " should hold " + content;
    } else {
      text = "no number from line " + std::to_string(missing) + " to the end of the file: line " +
             std::to_string(missing) + " should hold " + content;
    }
    findings_.add(missing, Rule::missing_line, std::move(text));
    throw FileEnded{};
  }

  void text_lines(const Section& section) {
    // Text lines are taken whole, one record each, without parsing; a missing one ends the walk.
    const std::int64_t count = lines_of(section);
    std::string_view record;
    for (std::int64_t index = 0; index < count; ++index) {
      if (!in_.next_record(record)) file_ends(in_.line() + 1, content(section, index));
      // Only the total-flux line of the first lamp set is checked, at the index
      // lamp_set_text_index gives.
      if (section.item == Item::lamp_sets &&
          index == static_cast<std::int64_t>(eulumdat::lamp_set_text_index(
                       0, eulumdat::LampSetLine::total_flux))) {
        lamp_flux(record);
      }
    }
    // Sets the line the next number is expected on, so an empty-line finding counts from after the
    // text.
    next_line_ = in_.line() + 1;
  }

  // One value from the next line that holds one, as the number lines are read.
  template <typename T>
  Taken number_line(const Section& section, std::int64_t index, T& value) {
    // expected is the line right after the last one consumed; the statement may skip empty lines
    // to reach a value.
    const std::int64_t expected = next_line_;
    Statement statement(in_, eulumdat::number_line_options);
    std::optional<Taken> taken = statement.read(value);
    // With no value before the end of the file, the walk ends at the line that should have held
    // it.
    if (!taken) file_ends(expected, content(section, index));
    // A value found past expected means empty lines were skipped and every later item shifts up;
    // it is reported at the first empty line.
    if (taken->line > expected) {
      empty_lines_.add(expected, "line " + std::to_string(expected) + " is empty where " +
                                     content(section, index) + " should stand: it is taken from line " +
                                     std::to_string(taken->line) + ", and every later line moves up");
    }
    next_line_ = taken->line + 1;
    // The test runs on the record that held the value; the value is kept as read, and the finding
    // says the comma was read as a decimal point.
    if (has_decimal_comma(in_.record())) {
      decimal_commas_.add(taken->line, "decimal comma in " + quoted(taken->text) +
                                           ": read as a decimal point");
    }
    return *taken;
  }

  void not_a_number(const Taken& taken, const std::string& content) {
    findings_.add(taken.line, Rule::not_a_number,
                  content + " " + quoted(taken.text) + " is not a number");
  }

  double real_line(const Section& section, std::int64_t index) {
    // Starts at 0.0; a non-number is reported, and the value is returned as the read left it.
    double value = 0.0;
    const Taken taken = number_line(section, index, value);
    if (!taken.number) not_a_number(taken, content(section, index));
    return value;
  }

  // A count or indicator: a whole number within its range. False when it
  // holds no number.
  bool count_line(const Section& section) {
    std::int32_t value = 0;
    const Taken taken = number_line(section, 0, value);
    const std::string what = content(section, 0);
    // The line is kept before any failure, so lines_ holds it even for a count that then stays
    // unknown.
    lines_[section.item] = taken.line;
    // No integer: if the text still reads as a real it is not_an_integer, else not_a_number;
    // either way the count stays unknown.
    if (!taken.number) {
      const std::optional<double> real = real_value(taken.text);
      if (!real) {
        not_a_number(taken, what);
        return false;
      }
      findings_.add(taken.line, Rule::not_an_integer,
                    what + " " + quoted(taken.text) + " is not a whole number of 32 bits");
      return false;
    }
    // The integer read accepted the text, yet its real value has a fraction: the warning names the
    // integer used, and that value is kept.
    if (const std::optional<double> real = real_value(taken.text); real && *real != std::trunc(*real)) {
      findings_.add(taken.line, Rule::not_an_integer,
                    what + " " + quoted(taken.text) + " is not a whole number: read as " +
                        std::to_string(value));
    }
    // Stored before the range check, so an out-of-range count still sizes the later sections.
    record_.*section.integer_field = value;
    struct Range {
      Item item;
      std::int32_t low, high;
      std::string_view consequence;
    };
    constexpr std::int32_t any = std::numeric_limits<std::int32_t>::max();
    // high set to any means no upper bound: an Mc of 0 gives "the number of C-planes (Mc) is 0: it
    // must be at least 1", and a symmetry of 5 adds that the intensities cannot be counted.
    static constexpr std::array<Range, 5> ranges{{
        {Item::type_indicator, 0, 3, ""},
        {Item::symmetry_indicator, 0, 4, ": the intensities cannot be counted"},
        {Item::c_plane_count, 1, any, ""},
        {Item::gamma_count, 1, any, ""},
        {Item::lamp_set_count, 1, any, ""},
    }};
    for (const Range& range : ranges) {
      if (range.item != section.item || (value >= range.low && value <= range.high)) continue;
      findings_.add(taken.line, Rule::out_of_range,
                    what + " is " + std::to_string(value) +
                        (range.high == any ? ": it must be at least " + std::to_string(range.low)
                                           : ": it must be " + std::to_string(range.low) + " to " +
                                                 std::to_string(range.high)) +
                        std::string(range.consequence));
    }
    // Out of range still returns true: the count is known and used.
    return true;
  }

  void angle_lines(const Section& section) {
    // Every line gets an entry, nullopt for a non-number, so positions match C-plane indices and
    // the size can be compared with the count.
    std::vector<std::optional<Angle>>& angles =
        section.item == Item::c_angles ? c_angles_ : gamma_angles_;
    const std::int64_t count = lines_of(section);
    for (std::int64_t index = 0; index < count; ++index) {
      double value = 0.0;
      const Taken taken = number_line(section, index, value);
      if (!taken.number) {
        not_a_number(taken, content(section, index));
        angles.push_back(std::nullopt);
      } else {
        angles.push_back(Angle{taken.line, value});
      }
    }
  }

  void intensity_lines(const Section& section) {
    const std::int64_t count = lines_of(section);
    std::int64_t first_line = 0;
    bool any_number = false;
    bool all_zero = true;
    // One variable, as the fill copies them: a line holding only a null
    // value repeats the intensity before it.
    double intensity = 0.0;
    for (std::int64_t index = 0; index < count; ++index) {
      const Taken taken = number_line(section, index, intensity);
      if (index == 0) first_line = taken.line;
      // Non-number intensities are gathered in not_numbers_, not added one finding per line.
      if (!taken.number) {
        not_numbers_.add(taken.line, "intensity " + quoted(taken.text) + " is not a number");
        continue;
      }
      any_number = true;
      if (intensity != 0.0) all_zero = false;
      if (intensity < 0.0) {
        negatives_.add(taken.line, "intensity " + report::shortest(intensity) + " is negative");
      }
    }
    // Only when at least one intensity was a number; the finding sits on the first intensity line.
    if (any_number && all_zero) {
      findings_.add(first_line, Rule::zero_intensities, "every intensity is 0");
    }
  }

  // Line 26c of the first lamp set: without a flux above 0 the intensities
  // (cd/klm) give relative figures only.
  void lamp_flux(std::string_view record) {
    // Only the first call checks.
    if (lamp_flux_seen_) return;
    lamp_flux_seen_ = true;
    const std::optional<double> flux = photometry::number_in_text(record);
    // A flux that is missing, 0 or negative is reported at the line of the record just read.
    if (flux && *flux > 0.0) return;
    findings_.add(in_.line(), Rule::no_lamp_flux,
                  "the total luminous flux of lamp set 1 is " +
                      quoted(textio::trim_blanks_and_tabs(record)) +
                      ", not above 0: the intensities give relative figures only (per 1000 lm)");
  }

  void check_angles() {
    // C-angles must lie in [0, 360) and gamma angles in [0, 180]; each list is checked against its
    // spacing, Dc or Dg.
    check_angle_list(c_angles_, "C-angle", 360.0, false, Item::c_plane_spacing,
                     record_.c_plane_spacing, "Dc");
    check_angle_list(gamma_angles_, "gamma angle", 180.0, true, Item::gamma_spacing,
                     record_.gamma_spacing, "Dg");
    check_stored_planes();
    // Only when every gamma angle was read and the last is a number below 180; the finding sits on
    // that last line.
    const auto ng = static_cast<std::int64_t>(gamma_angles_.size());
    if (ng > 0 && ng == record_.gamma_count && gamma_angles_.back() &&
        gamma_angles_.back()->value < 180.0) {
      findings_.add(gamma_angles_.back()->line, Rule::gamma_below_180,
                    "the gamma angles end at " + report::shortest(gamma_angles_.back()->value) +
                        ": the fill completes them to 180 with zero intensities");
    }
  }

  // An angle list: the first 0, each in [0, top) or [0, top], rising, and
  // stepping by the spacing the head states (0 states none).
  void check_angle_list(const std::vector<std::optional<Angle>>& angles, const std::string& name,
                        double top, bool top_included, Item spacing_item, double spacing,
                        std::string_view spacing_name) {
    if (!angles.empty() && angles.front() && angles.front()->value != 0.0) {
      findings_.add(angles.front()->line, Rule::first_angle,
                    "the first " + name + " is " + report::shortest(angles.front()->value) +
                        ": it must be 0");
    }
    RepeatedFinding outside(Rule::angle_range);
    RepeatedFinding not_rising(Rule::angle_order);
    std::optional<Angle> before;
    std::optional<std::string> step_fault;
    std::int64_t step_line = 0;
    // A non-number breaks the chain: the next angle has nothing before it, so neither order nor
    // step is judged across the gap.
    for (const std::optional<Angle>& angle : angles) {
      if (!angle) {
        before.reset();
        continue;
      }
      const double a = angle->value;
      // top_included sets whether top itself is allowed: 360 is out for C-angles, while 180 is in
      // for gamma angles.
      if (a < 0.0 || a > top || (a == top && !top_included)) {
        outside.add(angle->line, name + " " + report::shortest(a) + " is outside 0 to " +
                                     report::shortest(top) +
                                     (top_included ? "" : " (" + report::shortest(top) + " excluded)"));
      }
      if (before) {
        if (a <= before->value) {
          not_rising.add(angle->line, name + " " + report::shortest(a) + " does not rise from " +
                                          report::shortest(before->value) + " (line " +
                                          std::to_string(before->line) + ")");
        }
        // Only the first step that is off the spacing by more than angle_tolerance is kept: with
        // Dc 15, the angles 0, 15, 45 give a step of 30 from 15 to 45. A spacing of 0 checks no
        // step.
        if (spacing != 0.0 && !step_fault &&
            std::abs(a - before->value - spacing) > angle_tolerance) {
          step_fault = "the " + name + "s step by " + report::shortest(a - before->value) +
                       " from " + report::shortest(before->value) + " to " + report::shortest(a) +
                       " (line " + std::to_string(angle->line) + ")";
          step_line = angle->line;
        }
      }
      before = angle;
    }
    outside.report(findings_);
    not_rising.report(findings_);
    // The step fault is placed on the spacing's own line from lines_, not on the angle's.
    if (step_fault && step_line > 0) {
      findings_.add(lines_[spacing_item], Rule::angle_spacing,
                    std::string(spacing_name) + " is " + report::shortest(spacing) + ", but " +
                        *step_fault);
    }
  }

  // The stored planes of symmetries 2, 3 and 4 must be the part of the circle
  // the mirror images complete: C0 to C180, C270 over C0 to C90, C0 to C90.
  void check_stored_planes() {
    const std::int32_t symmetry = record_.symmetry_indicator;
    const auto mc = static_cast<std::int64_t>(c_angles_.size());
    // Needs a known symmetry and every C-angle read, so the bound indices fall inside c_angles_.
    if (!known(Item::symmetry_indicator) || mc != record_.c_plane_count || mc < 1) return;
    struct Bound {
      std::int64_t index;
      double angle;
    };
    std::vector<Bound> bounds;
    // With Mc 24 and Dc 15, symmetry 2 checks index 12 for 180, symmetry 3 checks indices 18 and 6
    // for 270 and 90, and symmetry 4 checks index 6 for 90; other symmetries check none.
    if (symmetry == 2) bounds = {{mc / 2, 180.0}};
    if (symmetry == 3) bounds = {{3 * mc / 4, 270.0}, {mc / 4, 90.0}};
    if (symmetry == 4) bounds = {{mc / 4, 90.0}};
    static constexpr std::array<std::string_view, 5> sectors{
        "", "", "from C0 to C180", "from C270 over C0 to C90", "from C0 to C90"};
    for (const Bound& bound : bounds) {
      const std::optional<Angle>& angle = c_angles_[static_cast<std::size_t>(bound.index)];
      // A non-number at the index is skipped, and a value within angle_tolerance passes.
      if (!angle || std::abs(angle->value - bound.angle) <= angle_tolerance) continue;
      findings_.add(angle->line, Rule::symmetry_planes,
                    "symmetry indicator " + std::to_string(symmetry) + " stores the C-planes " +
                        std::string(sectors.at(static_cast<std::size_t>(symmetry))) +
                        ", so C-angle " + std::to_string(bound.index + 1) + " of " +
                        std::to_string(mc) + " must be " + report::shortest(bound.angle) + ", not " +
                        report::shortest(angle->value));
    }
  }

  // Lines after the last intensity that hold anything.
  void extra_lines() {
    // The line of the last intensity read, where the walk left the source.
    const std::int64_t last_value_line = in_.line();
    std::string_view record;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t count = 0;
    while (in_.next_record(record)) {
      // Blank lines after the data are allowed; only lines with content count.
      if (textio::trim_blanks_and_tabs(record).empty()) continue;
      if (first == 0) first = in_.line();
      last = in_.line();
      ++count;
    }
    if (count == 0) return;
    const std::string after = "after the last intensity (line " + std::to_string(last_value_line) + ")";
    // One finding for all of them, placed at the first and naming the range when there is more
    // than one.
    findings_.add(first, Rule::extra_values,
                  count == 1 ? "line " + std::to_string(first) + " " + after +
                                   " is not empty: nothing reads it"
                             : std::to_string(count) + " lines " + after +
                                   " are not empty, lines " + std::to_string(first) + " to " +
                                   std::to_string(last) + ": nothing reads them");
  }

  // Used for line() and record() of the record read last, which the findings refer to.
  textio::NumberedRecords in_;
  Findings& findings_;
  eulumdat::EulumdatRecord record_;
  std::vector<Item> unknown_;  // counts that hold no number
  // The line of each count and real item read, used to place spacing findings.
  std::map<Item, std::int64_t> lines_;
  std::vector<std::optional<Angle>> c_angles_;
  std::vector<std::optional<Angle>> gamma_angles_;
  // The line the next number is expected on, 1 for the file's first line.
  std::int64_t next_line_ = 1;
  bool lamp_flux_seen_ = false;
  // Findings that can recur on many lines, handed over only at the end of run().
  RepeatedFinding empty_lines_{Rule::empty_line};
  RepeatedFinding decimal_commas_{Rule::decimal_comma};
  RepeatedFinding not_numbers_{Rule::not_a_number};  // intensities
  RepeatedFinding negatives_{Rule::negative_intensity};
};

}  // namespace

// One walk per call; its findings go into the caller's Findings.
void check_eulumdat(textio::RecordSource& source, Findings& findings) {
  EulumdatWalk(source, findings).run();
}

}  // namespace check
