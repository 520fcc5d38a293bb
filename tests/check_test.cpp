// The check of EULUMDAT and IES files: one small fixture per family of
// rules, the findings it must give (line and code, worked out by hand from
// the fixture's lines), the text of the findings that name values, and the
// two output forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "check/check_output.h"
#include "check/file_check.h"
#include "check/statement.h"
#include "memory_source.h"
#include "textio/io_failure.h"
#include "textio/record_sources.h"
#include "textio/text_unit.h"

namespace {

using check::Rule;
using FileKind = photometry::FileKind;

const std::string fixtures = std::string(NOCTARIX_FIXTURES) + "/check/";

check::FileCheck check_fixture(const std::string& name) {
  textio::set_unit_rules({.exact_names = true, .input_must_exist = true});
  return check::check_file(fixtures + name);
}

using Found = std::vector<std::pair<std::int64_t, std::string>>;

Found found_in(const check::FileCheck& result) {
  Found found;
  for (const check::Finding& finding : result.findings) {
    found.emplace_back(finding.line, std::string(check::info_of(finding.rule).code));
  }
  std::sort(found.begin(), found.end());
  return found;
}

struct FixtureRow {
  std::string fixture;
  std::optional<FileKind> kind;
  Found findings;  // in line order, and by code within a line
};

const std::vector<FixtureRow>& fixture_rows() {
  static const std::vector<FixtureRow> rows{
      // Type 7 (line 2); Mc 2.5 (4); line 6 empty, so Ng comes from line 7
      // and every later line is one further down; Dg 45,0 (8); no lamp set
      // (27); gamma 0 to 90 (42); two lines after the last intensity (45).
      {"counts.ldt",
       FileKind::eulumdat,
       {{2, "out-of-range"},
        {4, "not-an-integer"},
        {6, "empty-line"},
        {8, "decimal-comma"},
        {27, "out-of-range"},
        {42, "gamma-below-180"},
        {47, "extra-values"}}},
      // Symmetry 4, Mc 8, Dc 45; C-angles on lines 43 to 50: 5 45 80 135
      // 130 225 270 370; gamma 0 to 90 by 30 on lines 51 to 54.
      {"angles.ldt",
       FileKind::eulumdat,
       {{5, "angle-spacing"},
        {43, "first-angle"},
        {45, "symmetry-planes"},
        {47, "angle-order"},
        {50, "angle-range"},
        {54, "gamma-below-180"}}},
      // Lamp flux 0 (29); intensities 12x -5 -1 (47 to 49).
      {"data.ldt",
       FileKind::eulumdat,
       {{29, "no-lamp-flux"}, {47, "not-a-number"}, {48, "negative-intensity"}}},
      {"zero.ldt", FileKind::eulumdat, {{46, "zero-intensities"}}},
      // Four intensities declared from line 47, two in the file.
      {"cut.ldt", FileKind::eulumdat, {{49, "missing-line"}}},
      {"notes.txt", std::nullopt, {{1, "not-photometry"}}},
      // Rotationally symmetric, 100 0 0 cd/klm at gamma 0 90 180 and 1000
      // lm: 2 pi (100 - 200 / pi) = 228.3 lm, all of it downward, so DFF
      // 100 % and LORL 22.8 % against the 50 and 80 of lines 22 and 23.
      {"header.ldt", FileKind::eulumdat, {{22, "header-dff"}, {23, "header-lorl"}}},
      // LM-63-2002 without [MANUFAC], free text on line 3, TILT=INCLUDE on
      // line 5 with a whole block; the line after it: multiplier 0, 3.5
      // vertical angles, units 3 and an eleventh value.
      {"keywords.ies",
       FileKind::ies,
       {{3, "ies-keyword"},
        {5, "ies-keyword"},
        {10, "extra-values"},
        {10, "not-an-integer"},
        {10, "out-of-range"},
        {10, "out-of-range"}}},
      // An unknown edition, no TILT= line, type B.
      {"identifier.ies",
       FileKind::ies,
       {{1, "ies-identifier"}, {4, "not-type-c"}, {4, "tilt-missing"}}},
      // The file ends before the tilt block's multiplying factors.
      {"tilt.ies", FileKind::ies, {{6, "tilt-block"}}},
      // Vertical 5 60 170, horizontal 0 90 45, a negative candela value, and
      // 8 of the 9 candela values.
      {"angles.ies",
       FileKind::ies,
       {{6, "angle-range"},
        {6, "first-angle"},
        {7, "angle-order"},
        {7, "horizontal-form"},
        {9, "negative-intensity"},
        {10, "missing-line"}}},
      // Horizontal 10 90, every candela value 0, and one value too many.
      {"forms.ies",
       FileKind::ies,
       {{8, "horizontal-form"}, {9, "zero-intensities"}, {10, "extra-values"}}},
  };
  return rows;
}

TEST(CheckFixtures, FindingsOfEachFamilyOfRules) {
  for (const FixtureRow& row : fixture_rows()) {
    SCOPED_TRACE(row.fixture);
    const check::FileCheck result = check_fixture(row.fixture);
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_EQ(found_in(result), row.findings);
    EXPECT_TRUE(std::is_sorted(result.findings.begin(), result.findings.end(),
                               [](const auto& a, const auto& b) { return a.line < b.line; }));
  }
}

// Every rule has a stable code of its own, and some fixture shows it.
TEST(CheckFixtures, EveryCodeIsShown) {
  for (const check::RuleInfo& info : check::rules) {
    SCOPED_TRACE(std::string(info.code));
    EXPECT_EQ(&check::info_of(info.rule), &info);
    const auto shown = std::any_of(fixture_rows().begin(), fixture_rows().end(), [&](const auto& row) {
      return std::any_of(row.findings.begin(), row.findings.end(),
                         [&](const auto& found) { return found.second == info.code; });
    });
    EXPECT_TRUE(shown);
  }
}

// The findings that name a line or a value say which, and what it should be.
TEST(CheckFixtures, TextsNameTheValuesAndTheMissingLine) {
  struct Row {
    std::string fixture;
    std::int64_t line;
    std::string text;
  };
  const Row rows[] = {
      {"cut.ldt", 49,
       "the file ends after line 48: line 49 should hold the intensity at gamma angle 1 of 2 in "
       "stored C-plane 2"},
      {"counts.ldt", 6,
       "line 6 is empty where the number of gamma angles (Ng) should stand: it is taken from "
       "line 7, and every later line moves up"},
      {"counts.ldt", 4, "the number of C-planes (Mc) '2.5' is not a whole number: read as 2"},
      {"counts.ldt", 47,
       "2 lines after the last intensity (line 45) are not empty, lines 47 to 48: nothing reads "
       "them"},
      {"angles.ldt", 5, "Dc is 45, but the C-angles step by 40 from 5 to 45 (line 44)"},
      {"angles.ldt", 45,
       "symmetry indicator 4 stores the C-planes from C0 to C90, so C-angle 3 of 8 must be 90, "
       "not 80"},
      {"data.ldt", 48, "intensity -5 is negative (and 1 more like it)"},
      {"data.ldt", 47, "intensity '12x' is not a number"},
      {"angles.ies", 10,
       "the candela values end at line 10 after 8 of 9 (3 vertical x 3 horizontal angles)"},
      {"forms.ies", 8,
       "horizontal angles 10 to 90 are none of the forms 0, 0 to 90, 0 to 180, 90 to 270, 0 to "
       "360: the conversion takes them as symmetric to the C0-C180 and C90-C270 planes, by the "
       "last angle"},
      {"header.ldt", 22, "DFF (line 22) in the file 50.0 %, computed 100.0 %"},
      {"header.ldt", 23, "LORL (line 23) in the file 80.0 %, computed 22.8 %"},
      {"tilt.ies", 6,
       "the TILT=INCLUDE block ends with the file at line 6, before the multiplying factors"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fixture + ":" + std::to_string(row.line));
    const check::FileCheck result = check_fixture(row.fixture);
    const auto at = std::find_if(result.findings.begin(), result.findings.end(),
                                 [&](const check::Finding& f) { return f.line == row.line; });
    ASSERT_NE(at, result.findings.end());
    EXPECT_EQ(at->text, row.text);
  }
}

// A value that is not a number is told and the statement goes on; a fault
// that takes nothing from its record (a quoted text, a further copy of a
// repeated bad value) moves the statement to the next record, so that every
// fault moves it on.
TEST(CheckStatement, GoesOnPastValuesThatAreNoNumbers) {
  testing_support::MemorySource source({"1 x 3", "'q' 4", "5*y 6", "7"});
  textio::NumberedRecords numbered(source);
  check::Statement statement(numbered);
  struct Expected {
    std::int64_t line;
    std::string text;
    bool number;
  };
  const Expected expected[] = {
      {1, "1", true}, {1, "x", false}, {1, "3", true}, {2, "'q'", false},
      {3, "5*y", false}, {3, "", false}, {4, "7", true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    double value = 0.0;
    const std::optional<check::Taken> taken = statement.read(value);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->line, e.line);
    EXPECT_EQ(taken->text, e.text);
    EXPECT_EQ(taken->number, e.number);
  }
  double value = 0.0;
  EXPECT_FALSE(statement.read(value).has_value());
}

check::FileCheck sample_check() {
  check::FileCheck result;
  result.kind = FileKind::ies;
  result.findings = {{1, Rule::ies_identifier, "the first line 'IESNA \"x\"' is \xe9"},
                     {4, Rule::tilt_missing, "no TILT= line"},
                     {4, Rule::not_type_c, "type B"}};
  return result;
}

TEST(CheckOutput, LinesAsCompilersWriteThem) {
  EXPECT_EQ(check::check_lines("a b.ies", sample_check()),
            (std::vector<std::string>{
                "a b.ies:1: warning: the first line 'IESNA \"x\"' is \xe9 [ies-identifier]",
                "a b.ies:4: error: no TILT= line [tilt-missing]",
                "a b.ies:4: note: type B [not-type-c]",
                "a b.ies: 1 error, 1 warning",
            }));
  EXPECT_EQ(check::check_lines("x.ldt", check::FileCheck{FileKind::eulumdat, {}}),
            std::vector<std::string>{"x.ldt: 0 errors, 0 warnings"});
}

TEST(CheckOutput, JsonObjects) {
  const check::FileCheck sample = sample_check();
  EXPECT_EQ(check::check_json("d\\x.ies", &sample, ""),
            "{\"file\": \"d\\\\x.ies\", \"kind\": \"ies\", \"errors\": 1, \"warnings\": 1, "
            "\"findings\": [{\"line\": 1, \"severity\": \"warning\", \"code\": "
            "\"ies-identifier\", \"text\": \"the first line 'IESNA \\\"x\\\"' is \\ufffd\"}, "
            "{\"line\": 4, \"severity\": \"error\", \"code\": \"tilt-missing\", \"text\": \"no "
            "TILT= line\"}, {\"line\": 4, \"severity\": \"note\", \"code\": \"not-type-c\", "
            "\"text\": \"type B\"}], \"error\": null}");
  const check::FileCheck neither{std::nullopt, {{1, Rule::not_photometry, "neither"}}};
  EXPECT_EQ(check::check_json("n.txt", &neither, ""),
            "{\"file\": \"n.txt\", \"kind\": null, \"errors\": 1, \"warnings\": 0, \"findings\": "
            "[{\"line\": 1, \"severity\": \"error\", \"code\": \"not-photometry\", \"text\": "
            "\"neither\"}], \"error\": null}");
  EXPECT_EQ(check::check_json("m.ldt", nullptr, "severe (29): file not found, unit 5, file /m.ldt"),
            "{\"file\": \"m.ldt\", \"kind\": null, \"errors\": 0, \"warnings\": 0, \"findings\": "
            "[], \"error\": \"severe (29): file not found, unit 5, file /m.ldt\"}");
}

}  // namespace
