#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eulumdat/gamma_completion.h"
#include "file_helpers.h"
#include "ies/conversion.h"
#include "photometry/loaders.h"
#include "report/figures.h"
#include "report/photometry_report.h"
#include "report/text_report.h"
#include "textio/console.h"
#include "textio/run_end.h"

namespace {

TEST(UplightRating, ByTheLargerOfULAndUH) {
  struct Row {
    double ul, uh;
    int rating;
  };
  const Row rows[] = {{0, 0, 0},       {0, 0.001, 1},  {10, 10, 1},  {10.01, 0, 2},
                      {0, 50, 2},      {50, 50.5, 3},  {500, 1, 3},  {1, 500.1, 4},
                      {1000, 1000, 4}, {1000.1, 0, 5}, {0, 20000, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.ul << "/" << row.uh);
    EXPECT_EQ(report::uplight_rating(row.ul, row.uh), row.rating);
  }
}

// An IES file with the given horizontal angles, gamma 0 to 180 every 45
// degrees, 1000 lm and candela values that differ in every plane (100 j +
// 10 i at horizontal index j, vertical index i), so that a plane taken from
// the wrong row or at the wrong C shows.
std::string ies_file(const std::vector<double>& horizontal) {
  std::string text = "IESNA:LM-63-2002\r\n[TEST] planes\r\nTILT=NONE\r\n";
  text += "1 1000 1 5 " + std::to_string(horizontal.size()) + " 1 2 0 0 0\r\n1 1 50\r\n";
  text += "0 45 90 135 180\r\n";
  for (double h : horizontal) text += std::to_string(h) + " ";
  text += "\r\n";
  for (std::size_t j = 1; j <= horizontal.size(); ++j) {
    for (int i = 1; i <= 5; ++i) text += std::to_string(100 * j + 10 * i) + " ";
    text += "\r\n";
  }
  return text;
}

// A plane of the whole circle by its C-angle and its intensities.
using CircleRows = std::vector<std::pair<double, std::vector<double>>>;
CircleRows circle_rows(const photometry::LightDistribution& d) {
  CircleRows rows;
  for (const photometry::CirclePlane& plane : d.circle)
    rows.emplace_back(plane.c, d.rows[plane.row]);
  return rows;
}

// For every form of horizontal angles the conversion tells apart, the
// distribution of the IES file and that of its converted file have the same
// whole circle (each plane with the same intensities), and so the same
// report: the figures, the largest intensity and where it stands, the notes.
TEST(IesAndItsConversion, SameCircleAndSameReportForEveryHorizontalForm) {
  struct Row {
    const char* form;
    std::vector<double> horizontal;
    std::size_t circle_planes;
  };
  const Row rows[] = {
      {"one angle", {0}, 1},
      {"0 to 90", {0, 30, 60, 90}, 12},
      {"10 to 90", {10, 50, 90}, 10},
      {"0 to 180", {0, 45, 90, 135, 180}, 8},
      {"90 to 270 rising", {90, 120, 180, 240, 270}, 8},
      {"90 to 270 not rising", {90, 210, 150, 270}, 4},
      {"0 to 360", {0, 90, 180, 270, 360}, 5},
      {"other", {0, 60, 120, 240, 300}, 5},
  };
  textio::set_console_quiet(true);
  testing_support::ScratchFolder folder;
  const std::string input = folder.file("lamp.ies");
  const std::string output = folder.file("lamp.ies.ldt");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.form);
    testing_support::write_file(input, ies_file(row.horizontal));
    std::optional<photometry::LightDistribution> ies;
    std::optional<photometry::LightDistribution> converted;
    ASSERT_EQ(textio::run_guarded([&] {
                ies = photometry::load_distribution(input);
                ies::convert_ies_to_eulumdat(output, input, "lamp.ies");
                converted = photometry::load_distribution(output);
              }).end,
              textio::RunEnd::success);
    EXPECT_EQ(ies->kind, photometry::FileKind::ies);
    EXPECT_EQ(converted->kind, photometry::FileKind::eulumdat);
    EXPECT_EQ(circle_rows(*ies).size(), row.circle_planes);
    EXPECT_EQ(circle_rows(*ies), circle_rows(*converted));

    // The lines from the gamma angles on: the kind and C-plane lines tell
    // the formats apart, and the notes on lines 22 and 23 are about the
    // converted file's own header, which states fixed values.
    const auto compared = [](const photometry::LightDistribution& d) {
      std::vector<std::string> lines = report::report_lines("f", report::report_on(d));
      lines.erase(lines.begin(), lines.begin() + 3);
      std::erase_if(lines, [](const std::string& line) {
        return line.starts_with("note: DFF (line 22)") || line.starts_with("note: LORL (line 23)");
      });
      return lines;
    };
    EXPECT_EQ(compared(*ies), compared(*converted));
  }
  textio::set_console_quiet(false);
}

// A EULUMDAT file, symmetry indicator 2 (C 0, 90, 180 stored of Mc 4), with
// the given gamma angles and gamma step, 2000 lm of lamp flux, and
// intensities that differ in every plane and angle and fit the fill's fields.
std::string eulumdat_file(const std::vector<double>& gamma, const std::string& step) {
  std::string text =
      "Lab\r\n1\r\n2\r\n4\r\n90\r\n" + std::to_string(gamma.size()) + "\r\n" + step + "\r\n";
  for (int line = 8; line <= 25; ++line) text += "text\r\n";
  text += "1\r\n1\r\nLED\r\n2000\r\n3000\r\n80\r\n20\r\n";
  for (int k = 0; k < 10; ++k) text += "0\r\n";
  for (double c : {0.0, 90.0, 180.0, 270.0}) text += std::to_string(c) + "\r\n";
  for (double g : gamma) text += std::to_string(g) + "\r\n";
  for (int plane = 0; plane < 3; ++plane) {
    for (std::size_t i = 0; i < gamma.size(); ++i) {
      text += std::to_string(300 - 40 * plane - 7 * static_cast<int>(i)) + "\r\n";
    }
  }
  return text;
}

// A file whose gamma angles end below 180 reports as the fill's output of it
// does: every line but the one of its gamma angles and the note on them.
TEST(GammaAnglesEndingBelow180, ReportAsTheFillCompletesThem) {
  struct Row {
    const char* name;
    std::vector<double> gamma;
    const char* step;
    bool upward;  // light above gamma 90
  };
  const Row rows[] = {
      {"90 by 5", {0, 30, 60, 90}, "5", true},
      {"85 by 10: the fill ends at 175", {0, 45, 85}, "10", true},
      {"87.5 by 2.5: 0 cd from 90", {0, 30, 60, 87.5}, "2.5", false},
      {"step 0 fills by 5", {0, 45, 90}, "0", true},
      {"179.5 by 0.5: the fill adds nothing", {0, 90, 179.5}, "0.5", true},
      {"60 by 40: the fall from 60 ends at 100", {0, 30, 60}, "40", true},
  };
  textio::set_console_quiet(true);
  testing_support::ScratchFolder folder;
  const std::string input = folder.file("lamp.ldt");
  const std::string output = folder.file("lamp.ldtf");
  const auto compared = [](const photometry::LightDistribution& d) {
    std::vector<std::string> lines = report::report_lines("f", report::report_on(d));
    std::erase_if(lines, [](const std::string& line) {
      return line.starts_with("gamma angles: ") || line.starts_with("note: gamma angles end");
    });
    return lines;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::write_file(input, eulumdat_file(row.gamma, row.step));
    std::optional<photometry::LightDistribution> original;
    std::optional<photometry::LightDistribution> filled;
    ASSERT_EQ(textio::run_guarded([&] {
                original = photometry::load_distribution(input);
                eulumdat::fill_with_zeros(output, input);
                filled = photometry::load_distribution(output);
              }).end,
              textio::RunEnd::success);
    const report::PhotometryReport figures = report::report_on(*original);
    ASSERT_TRUE(figures.flux_lm.has_value());
    EXPECT_EQ(*figures.upward_lm > 0.0, row.upward);
    EXPECT_EQ(compared(*original), compared(*filled));
  }
  textio::set_console_quiet(false);
}

}  // namespace
