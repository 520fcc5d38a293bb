#include <gtest/gtest.h>

#include <optional>

#include "eulumdat/gamma_completion.h"
#include "eulumdat/layout.h"
#include "eulumdat/reader.h"
#include "memory_source.h"

namespace {

using eulumdat::CompletionDecision;
using eulumdat::EulumdatRecord;

TEST(StoredPlaneCount, BySymmetryIndicator) {
  struct Row {
    int symmetry, mc;
    std::optional<int> planes;
  };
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
    const auto plan = eulumdat::plan_gamma_completion(with_gammas({0.0, row.last}, row.spacing));
    EXPECT_EQ(plan.decision, row.decision);
    if (row.decision == CompletionDecision::fill) {
      EXPECT_EQ(plan.added_gamma_count, row.added);
      EXPECT_EQ(plan.output_gamma_count, 2 + row.added);
    }
  }
}

TEST(PlanGammaCompletion, RefusesFilesWithoutALastAngleOrOverflowingCounts) {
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
  lines.insert(lines.end(), {"0", "15", "30", "0", "", "45,5", "not read"});
  testing_support::MemorySource source(lines);
  const EulumdatRecord record = eulumdat::read_eulumdat_record(source);
  EXPECT_EQ(record.symmetry_indicator, 4);
  EXPECT_EQ(record.c_plane_count, 3);
  EXPECT_EQ(record.c_plane_spacing, 15.0);
  EXPECT_EQ(record.lamp_set_count, 2);
  EXPECT_EQ(record.c_angles, (std::vector<double>{0, 15, 30}));
  // The blank line is passed over; the comma between digits is a point.
  EXPECT_EQ(record.gamma_angles, (std::vector<double>{0, 45.5}));
  EXPECT_EQ(source.records_taken(), lines.size() - 1);
}

TEST(ReadEulumdatRecord, DeclaredCountsDoNotAllocate) {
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

}  // namespace
