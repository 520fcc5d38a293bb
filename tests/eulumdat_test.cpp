/*
 * Checks the EULUMDAT counting rules, namely the planes stored for each symmetry indicator and the
 * file's line count, and the gamma completion plan computed from a record's last angle and
 * spacing. It also checks reading a record from in-memory lines and fill_records. fill_records
 * reads the source once to plan, rewinds, then copies it while adding gamma angles and zero
 * intensities. Two sources give the second pass a different text, one in memory and one written
 * over a real file on rewind. Through them, any header count or angle changed between the passes
 * must end the fill with condition 39 before that line is written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "eulumdat/gamma_completion.h"
#include "eulumdat/layout.h"
#include "eulumdat/reader.h"
#include "file_helpers.h"
#include "memory_sink.h"
#include "memory_source.h"
#include "textio/io_failure.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace {

using eulumdat::CompletionDecision;
using eulumdat::EulumdatRecord;

TEST(StoredPlaneCount, BySymmetryIndicator) {
  struct Row {
    int symmetry, mc;
    std::optional<int> planes;
  };
  // Each row is symmetry indicator, Mc, and expected stored planes. For example, indicator 4 keeps
  // 7 of 24 planes and 10 of 36. Indicators 1 to 4 keep one plane when Mc is 0, while indicator 0
  // keeps none. Indicators outside 0 to 4 give no count.
  const Row rows[] = {{0, 24, 24},
                      {1, 24, 1},
                      {2, 24, 13},
                      {3, 24, 13},
                      {4, 24, 7},
                      {4, 36, 10},
                      {0, 0, 0},
                      {1, 0, 1},
                      {2, 0, 1},
                      {3, 0, 1},
                      {4, 0, 1},
                      {5, 24, std::nullopt},
                      {-1, 24, std::nullopt},
                      {9, 1, std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.symmetry << "/" << row.mc);
    EXPECT_EQ(eulumdat::stored_plane_count(row.symmetry, row.mc), row.planes);
  }
}

// 26 + 6n + 10 + Mc + Ng + P x Ng, a count below 0 taken as 0.
TEST(FileLineCount, FromTheLayout) {
  struct Row {
    eulumdat::LayoutCounts counts;
    std::int64_t lines;
  };
  // Counts are n, Mc, Ng, P. The first row is 26 + 6 + 10 + 24 + 19 + 24 × 19 = 541. In the fourth
  // row, n = -3 and Mc = -1 count as 0. The last row checks that the sum is taken in 64 bits.
  const Row rows[] = {
      {{1, 24, 19, 24}, 541},
      {{1, 1, 37, 1}, 26 + 6 + 10 + 1 + 37 + 37},
      {{2, 0, 0, 0}, 48},
      {{-3, -1, 5, 2}, 26 + 10 + 5 + 10},
      {{1, 2147483647, 2147483647, 2147483647},
       42 + 2 * std::int64_t{2147483647} + std::int64_t{2147483647} * 2147483647},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines);
    EXPECT_EQ(eulumdat::file_line_count(row.counts), row.lines);
  }
}

EulumdatRecord with_gammas(std::vector<double> gammas, double spacing) {
  // Only the gamma fields are set. The planner reads nothing else in these tests.
  EulumdatRecord record;
  record.gamma_count = static_cast<std::int32_t>(gammas.size());
  record.gamma_angles = std::move(gammas);
  record.gamma_spacing = spacing;
  return record;
}

TEST(PlanGammaCompletion, WorkedValues) {
  struct Row {
    double last, spacing;
    CompletionDecision decision;
    int added;
  };
  // Rows are last angle, spacing, decision and angles added. For example, 90 by 5 adds 18, giving
  // 20 angles. A spacing of 0 adds the same 18 as 5. A last angle of 180 or more is already
  // complete even with a negative spacing. A negative spacing below 180, a hugely negative last
  // angle, or a vanishing spacing is refused.
  const Row rows[] = {
      {90, 5, CompletionDecision::fill, 18},
      {90, 2.5, CompletionDecision::fill, 36},
      {90, 0, CompletionDecision::fill, 18},
      {85, 10, CompletionDecision::fill, 9},
      {87.5, 2.5, CompletionDecision::fill, 36},
      {179.5, 0.5, CompletionDecision::fill, 0},
      {180, 5, CompletionDecision::already_complete, 0},
      {200, -5, CompletionDecision::already_complete, 0},
      {90, -5, CompletionDecision::not_allowed, 0},
      {-3e9, 5, CompletionDecision::not_allowed, 0},
      {0, 1e-300, CompletionDecision::not_allowed, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.last << " by " << row.spacing);
    // Every record holds two angles, 0 and the row's last angle.
    const auto plan = eulumdat::plan_gamma_completion(with_gammas({0.0, row.last}, row.spacing));
    EXPECT_EQ(plan.decision, row.decision);
    if (row.decision == CompletionDecision::fill) {
      EXPECT_EQ(plan.added_gamma_count, row.added);
      // The output count is the two angles read plus the angles added.
      EXPECT_EQ(plan.output_gamma_count, 2 + row.added);
    }
  }
}

TEST(PlanGammaCompletion, RefusesFilesWithoutALastAngleOrOverflowingCounts) {
  // A record with no gamma angle has no last angle to continue from.
  EXPECT_EQ(eulumdat::plan_gamma_completion(with_gammas({}, 5)).decision,
            CompletionDecision::not_allowed);
  EulumdatRecord huge = with_gammas({0.0, 90.0}, 0.5);
  huge.gamma_count = 2147483600;  // 180 more would pass the 32-bit limit
  EXPECT_EQ(eulumdat::plan_gamma_completion(huge).decision, CompletionDecision::not_allowed);
}

TEST(ReadEulumdatRecord, HeadLampSetsAndAngles) {
  std::vector<std::string> lines = {"id", "1", "4", "3", "15.0 deg", "2", "45"};
  for (int i = 8; i <= 25; ++i) lines.push_back("text");
  lines.push_back("2");
  for (int i = 0; i < 12; ++i) lines.push_back("lamp");
  for (int i = 0; i < 10; ++i) lines.push_back("ratio");
  // The C angles, then the gamma angles with a blank line between them, then one extra line that
  // the reader must leave untouched.
  lines.insert(lines.end(), {"0", "15", "30", "0", "", "45,5", "not read"});
  testing_support::MemorySource source(lines);
  const EulumdatRecord record = eulumdat::read_eulumdat_record(source);
  EXPECT_EQ(record.symmetry_indicator, 4);
  EXPECT_EQ(record.c_plane_count, 3);
  // Only the leading number of "15.0 deg" is read, so the field reads as 15.
  EXPECT_EQ(record.c_plane_spacing, 15.0);
  EXPECT_EQ(record.lamp_set_count, 2);
  EXPECT_EQ(record.c_angles, (std::vector<double>{0, 15, 30}));
  // The blank line is passed over; the comma between digits is a point.
  EXPECT_EQ(record.gamma_angles, (std::vector<double>{0, 45.5}));
  // Every line up to the last gamma angle is taken, including the blank one, and the final line is
  // not.
  EXPECT_EQ(source.records_taken(), lines.size() - 1);
}

TEST(ReadEulumdatRecord, DeclaredCountsDoNotAllocate) {
  // Mc and Ng are both declared as 2000000000, but only 20 number lines follow. The reader must
  // reach the end of the data (condition 24) instead of reserving room for two billion values
  // first.
  std::vector<std::string> lines = {"id", "1", "0", "2000000000", "1", "2000000000", "1"};
  for (int i = 8; i <= 25; ++i) lines.push_back("t");
  lines.push_back("0");
  for (int i = 0; i < 20; ++i) lines.push_back("1");
  testing_support::MemorySource source(lines);
  try {
    eulumdat::read_eulumdat_record(source);
    FAIL() << "a file of 10 angles read 2000000000";
  } catch (const textio::IoFailure& failure) {
    EXPECT_EQ(textio::number_of(failure.condition), 24);
  }
}

// The records of a EULUMDAT file: n lamp sets, the given C and gamma angles,
// and intensity 7 on every line of every stored plane.
std::vector<std::string> eulumdat_records(int symmetry, const std::vector<std::string>& c_angles,
                                          const std::vector<std::string>& gamma_angles,
                                          const std::string& gamma_spacing, int lamp_sets,
                                          int stored_planes) {
  std::vector<std::string> r{"lab",
                             "1",
                             std::to_string(symmetry),
                             std::to_string(c_angles.size()),
                             "0",
                             std::to_string(gamma_angles.size()),
                             gamma_spacing};
  for (int line = 8; line <= 25; ++line) r.push_back("head text");
  r.push_back(std::to_string(lamp_sets));
  for (int k = 0; k < 6 * lamp_sets; ++k) r.push_back("lamp text");
  for (int k = 0; k < 10; ++k) r.push_back("0.1");
  r.insert(r.end(), c_angles.begin(), c_angles.end());
  r.insert(r.end(), gamma_angles.begin(), gamma_angles.end());
  // Every stored plane holds one intensity line per gamma angle.
  for (std::size_t k = 0; k < stored_planes * gamma_angles.size(); ++k) r.push_back("7");
  return r;
}

// The fill's writer in memory: the completed file has the line count its
// counts give, line 6 the new gamma count, the added angles after the gamma
// angles read and the added zeros after each stored plane.
TEST(WriteCompletedCopy, LineCountsAndAddedLinesInMemory) {
  struct Row {
    const char* name;
    int symmetry;
    std::vector<std::string> c_angles, gamma_angles;
    std::string spacing;
    int lamp_sets, stored_planes;
    std::int32_t added;
    std::size_t lines;        // 26 + 6n + 10 + Mc + Ng' + P x Ng'
    const char* gamma_count;  // line 6: Ng' in an integer field of width 3
    std::vector<std::string> added_angles;
  };
  // In the first row, 0..90 by 45 gains 135 and 180, so Ng' = 5. In the second, step 0 runs from
  // 90 to 180 by 5: 18 added, 20 in all. In the third, 170 by 2.5 gains four angles up to 180.
  const Row rows[] = {
      {"indicator 1, 0..90 by 45",
       1,
       {"0"},
       {"0", "45", "90"},
       "45",
       1,
       1,
       2,
       26 + 6 + 10 + 1 + 5 + 5,
       "  5",
       {"  135.00", "  180.00"}},
      {"indicator 4, two lamp sets, step 0 taken as 5",
       4,
       {"0", "45", "90", "135", "180", "225", "270", "315"},
       {"0", "90"},
       "0",
       2,
       3,
       18,
       26 + 12 + 10 + 8 + 20 + 3 * 20,
       " 20",
       {"   95.00", "  100.00"}},
      {"indicator 0, no lamp set, 170 by 2.5",
       0,
       {"0", "180"},
       {"170"},
       "2.5",
       0,
       2,
       4,
       26 + 10 + 2 + 5 + 2 * 5,
       "  5",
       {"  172.50", "  175.00", "  177.50", "  180.00"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> input =
        eulumdat_records(row.symmetry, row.c_angles, row.gamma_angles, row.spacing, row.lamp_sets,
                         row.stored_planes);
    // A separate pass over the same lines fetches the plan that fill_records will act on. This
    // confirms the row's expected count agrees with the planner before the output is checked.
    testing_support::MemorySource first_pass(input);
    const eulumdat::CompletionPlan plan =
        eulumdat::plan_gamma_completion(eulumdat::read_eulumdat_record(first_pass));
    ASSERT_EQ(plan.added_gamma_count, row.added);

    testing_support::MemorySource source(input);
    testing_support::MemorySink sink;
    // A fresh source is given to the fill, which reads it twice on its own and rewinds in between.
    eulumdat::fill_records(source, sink);
    const std::vector<std::string>& out = sink.records;
    ASSERT_EQ(out.size(), row.lines);
    const std::size_t ng = row.gamma_angles.size() + static_cast<std::size_t>(row.added);
    EXPECT_EQ(out[5], row.gamma_count);
    // The gamma angles come after 26 head lines, six lines per lamp set, ten ratio lines and the C
    // angles. In the first row that is 26 + 6 + 10 + 1 = 43, so the added angles are at indices 46
    // and 47.
    const std::size_t gamma_start =
        26 + 6 * static_cast<std::size_t>(row.lamp_sets) + 10 + row.c_angles.size();
    for (std::size_t k = 0; k < row.added_angles.size(); ++k) {
      EXPECT_EQ(out[gamma_start + row.gamma_angles.size() + k], row.added_angles[k]);
    }
    // Each stored plane's block is ng lines long. It holds the read 7s first, edited as "
    // 7.00", then the added zeros.
    const std::size_t intensities = gamma_start + ng;
    for (int plane = 0; plane < row.stored_planes; ++plane) {
      for (std::size_t i = 0; i < ng; ++i) {
        EXPECT_EQ(out[intensities + static_cast<std::size_t>(plane) * ng + i],
                  i < row.gamma_angles.size() ? "    7.00" : "    0.00");
      }
    }
  }
}

// A file rewritten between the fill's passes: the first pass reads one text,
// the second pass (after the rewind) another.
class RewrittenSource final : public textio::RereadableSource {
 public:
  RewrittenSource(std::vector<std::string> first, std::vector<std::string> second)
      : first_(std::move(first)), second_(std::move(second)) {}
  bool next_record(std::string_view& record) override {
    // Lines come from the first text until the first rewind, and from the second text after it.
    return (rewound_ ? second_ : first_).next_record(record);
  }
  [[noreturn]] void fail(textio::IoCondition condition) override {
    // The failure names the input unit and lamp.ldt, so the report line can be compared as a
    // whole.
    throw textio::IoFailure{condition, textio::input_unit, "lamp.ldt"};
  }
  void rewind() override {
    rewound_ = true;
    // The second text is rewound too, so every pass after a rewind starts at its first line.
    second_.rewind();
  }

 private:
  testing_support::MemorySource first_;
  testing_support::MemorySource second_;
  bool rewound_ = false;
};

// The second pass takes only the numbers the plan was made for: a number of
// lines 2 to 7 or 26, or an angle, that differs from the first pass's ends the
// fill before that line is written (condition 39 with its own message), so a
// count raised between the passes writes nothing past it. The same numbers
// written otherwise, and changed texts or intensities, are copied as read.
TEST(FillRecords, SecondPassReadsTheNumbersTheFirstJudged) {
  // The file has 49 lines: one lamp set, one stored plane, and gamma angles 0, 45, 90 by 45. The
  // fill adds 135 and 180, which gives 53 lines.
  const std::vector<std::string> file = eulumdat_records(1, {"0"}, {"0", "45", "90"}, "45", 1, 1);
  constexpr std::size_t complete_lines = 26 + 6 + 10 + 1 + 5 + 5;
  struct Row {
    const char* name;
    std::vector<std::pair<int, std::string>> changes;  // line number, new text
    std::size_t records;                               // written before the end
    bool changed;
  };
  const Row rows[] = {
      {"unchanged", {}, complete_lines, false},
      {"type indicator", {{2, "2"}}, 1, true},
      {"symmetry indicator", {{3, "0"}}, 2, true},
      {"Mc", {{4, "2"}}, 3, true},
      {"Dc", {{5, "15"}}, 4, true},
      {"Ng raised", {{6, "2000000000"}}, 5, true},
      {"Ng lowered", {{6, "2"}}, 5, true},
      {"Dg", {{7, "0.001"}}, 6, true},
      {"lamp sets", {{26, "0"}}, 25, true},
      {"C-angle", {{43, "10"}}, 42, true},
      {"last gamma angle", {{46, "170"}}, 45, true},
      {"first gamma angle", {{44, "-90"}}, 43, true},
      {"same numbers written otherwise",
       {{6, " 3.0 "}, {7, "4.5e1"}, {46, "90,00"}},
       complete_lines,
       false},
      {"a text and an intensity", {{9, "another name"}, {48, "8"}}, complete_lines, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> rewritten = file;
    for (const auto& [line, text] : row.changes) {
      // The row's line numbers count from 1.
      rewritten[static_cast<std::size_t>(line - 1)] = text;
    }
    // The first pass sees the original file, and the second pass sees the rewritten one.
    RewrittenSource source(file, rewritten);
    testing_support::MemorySink sink;
    std::optional<textio::IoFailure> failure;
    try {
      eulumdat::fill_records(source, sink);
    } catch (const textio::IoFailure& caught) {
      failure = caught;
    }
    EXPECT_EQ(sink.records.size(), row.records);
    ASSERT_EQ(failure.has_value(), row.changed);
    if (!row.changed) continue;
    // The changed input is reported as read_error, which the report line prints as condition 39.
    EXPECT_EQ(failure->condition, textio::IoCondition::read_error);
    EXPECT_EQ(textio::format_report_line(*failure),
              "severe (39): input file changed while it was read, unit 5, file lamp.ldt");
  }
}

// The same through a file unit: the second pass reads the same open file
// again, rewritten in place (same file, no new name) while the fill rewinds
// it; the run ends with the report naming the input.
TEST(FillRecords, FileRewrittenInPlaceBetweenThePasses) {
  std::string first;
  for (const std::string& line : eulumdat_records(1, {"0"}, {"0", "45", "90"}, "45", 1, 1)) {
    first += line + "\r\n";
  }
  std::string second = first;
  second.replace(second.find("\r\n3\r\n45\r\n"), 9, "\r\n300000000\r\n45\r\n");
  const testing_support::ScratchFolder folder;
  const std::string input = folder.file("lamp.ldt");
  testing_support::write_file(input, first);

  // Writes the new bytes over the same path before rewinding the open unit, so the second pass
  // reads the rewritten text through the unit the first pass used.
  class RewrittenOnRewind final : public textio::RereadableSource {
   public:
    RewrittenOnRewind(textio::TextUnit& unit, std::string path, std::string bytes)
        : unit_(unit), path_(std::move(path)), bytes_(std::move(bytes)) {}
    bool next_record(std::string_view& record) override { return unit_.next_record(record); }
    [[noreturn]] void fail(textio::IoCondition condition) override { unit_.fail(condition); }
    void rewind() override {
      testing_support::write_file(path_, bytes_);
      unit_.rewind();
    }

   private:
    textio::TextUnit& unit_;
    std::string path_;
    std::string bytes_;
  };

  testing_support::MemorySink sink;
  std::string path;
  // The test expects run_guarded to turn the failure into a failed outcome carrying the report
  // line.
  const textio::RunOutcome outcome = textio::run_guarded([&] {
    textio::TextUnit& unit = textio::open_text_unit(textio::input_unit, input);
    // The unit's path is saved because the report names the file as the unit gives it.
    path = unit.path();
    RewrittenOnRewind source(unit, input, second);
    eulumdat::fill_records(source, sink);
  });
  EXPECT_EQ(outcome.end, textio::RunEnd::failed);
  EXPECT_EQ(outcome.report,
            "severe (39): input file changed while it was read, unit 5, file " + path);
  EXPECT_EQ(sink.records.size(), 5u);
  // The file on disk holds the rewritten text, which shows the rewrite did take place between the
  // passes.
  EXPECT_EQ(testing_support::read_file(input), second);
}

}  // namespace
