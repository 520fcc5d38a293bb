#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "distribution_builder.h"
#include "eulumdat/gamma_completion.h"
#include "file_helpers.h"
#include "ies/conversion.h"
#include "ies/reader.h"
#include "photometry/loaders.h"
#include "report/bug_rating.h"
#include "report/csv_report.h"
#include "report/figures.h"
#include "report/intensity_classes.h"
#include "report/json_report.h"
#include "report/photometry_report.h"
#include "report/text_report.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/run_end.h"

namespace {

// The TM-15-11 tables, written out here from the addendum: each zone at its
// limit for rating k gives k, and one zone just above it gives k + 1.
TEST(BugRating, EachTableAtAndJustAboveEachLimit) {
  using report::Zone;
  struct Table {
    char letter;
    std::vector<std::pair<Zone, std::array<double, 5>>> limits;
  };
  const Table tables[] = {
      {'B',
       {{Zone::bl, {110, 500, 1000, 2500, 5000}},
        {Zone::bm, {220, 1000, 2500, 5000, 8500}},
        {Zone::bh, {110, 500, 1000, 2500, 5000}},
        {Zone::bvh, {10, 75, 150, 500, 1000}}}},
      {'U', {{Zone::ul, {0, 10, 50, 500, 1000}}, {Zone::uh, {0, 10, 50, 500, 1000}}}},
      {'G',
       {{Zone::fvh, {10, 100, 225, 500, 750}},
        {Zone::bvh, {10, 100, 225, 500, 750}},
        {Zone::fh, {660, 1800, 5000, 7500, 12000}},
        {Zone::bh, {110, 500, 1000, 2500, 5000}}}},
  };
  const auto rating_of = [](char letter, const report::ZoneLumens& lumens) {
    const report::BugRating r = report::bug_rating(lumens);
    return letter == 'B' ? r.backlight : letter == 'U' ? r.uplight : r.glare;
  };
  for (const Table& table : tables) {
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(::testing::Message() << table.letter << k);
      report::ZoneLumens lumens{};
      for (const auto& [zone, limits] : table.limits) {
        lumens[static_cast<std::size_t>(zone)] = limits[static_cast<std::size_t>(k)];
      }
      EXPECT_EQ(rating_of(table.letter, lumens), k);
      for (const auto& [zone, limits] : table.limits) {
        report::ZoneLumens above = lumens;
        double& value = above[static_cast<std::size_t>(zone)];
        value = std::nextafter(value, 1e9);
        EXPECT_EQ(rating_of(table.letter, above), k + 1) << report::definition_of(zone).name;
      }
    }
  }
  EXPECT_EQ(report::bug_text({2, 0, 5}), "B2-U0-G5");
}

using photometry::LightDistribution;
using photometry::PlaneSymmetry;
constexpr double pi = std::numbers::pi;

// A distribution of the given stored planes (row k at stored_c[k]), 1000 lm
// of lamp flux, so that its cd are cd/klm of lamp flux.
LightDistribution distribution(std::vector<double> gamma, std::vector<std::vector<double>> rows,
                               const std::vector<double>& stored_c, PlaneSymmetry symmetry) {
  LightDistribution d =
      testing_support::distribution(std::move(gamma), std::move(rows), stored_c, symmetry);
  d.lamps.lamp_flux_lm = 1000.0;
  d.cd_per_klm_factor = 1.0;
  photometry::complete_distribution(d, 5.0);
  return d;
}

// The same intensity in every direction, on a grid of `step` degrees.
LightDistribution isotropic(double cd, double step) {
  std::vector<double> gamma;
  for (double g = 0; g <= 180; g += step) gamma.push_back(g);
  return distribution(gamma, {std::vector<double>(gamma.size(), cd)}, {0},
                      PlaneSymmetry::rotational);
}

// An isotropic source: each half zone holds I0 x pi x (cos a - cos b), an
// uplight zone I0 x 2 pi x (cos a - cos b), whatever the front.
TEST(ZoneLumens, IsotropicSourceByHand) {
  const LightDistribution d = isotropic(100, 5);
  for (double front : {90.0, 0.0, 33.0}) {
    const auto zones = report::zone_lumens(d, front);
    for (const report::ZoneDefinition& zone : report::zone_definitions) {
      SCOPED_TRACE(::testing::Message() << zone.name << " front " << front);
      const double width = zone.half == report::Half::whole ? 2 * pi : pi;
      const double expected =
          100 * width * (std::cos(zone.gamma_from * pi / 180) - std::cos(zone.gamma_to * pi / 180));
      ASSERT_TRUE(zones[static_cast<std::size_t>(zone.zone)].has_value());
      EXPECT_NEAR(*zones[static_cast<std::size_t>(zone.zone)], expected, 1e-9);
    }
  }
}

// Light only between C 0 and C 180: with the front at C 90 every back zone
// is empty; turned to C 270, every front zone.
TEST(ZoneLumens, LightOnlyInTheFrontHalf) {
  const std::vector<double> dark(5, 0.0);
  const std::vector<double> lit{900, 800, 600, 300, 0};
  const LightDistribution d = distribution({0, 30, 60, 90, 180}, {dark, lit, lit, lit, dark, dark},
                                           {0, 45, 90, 135, 180, 270}, PlaneSymmetry::none);
  for (const auto& [front, empty] :
       {std::pair{90.0, report::Half::back}, std::pair{270.0, report::Half::front}}) {
    const auto zones = report::zone_lumens(d, front);
    for (const report::ZoneDefinition& zone : report::zone_definitions) {
      if (zone.half == report::Half::whole) continue;
      SCOPED_TRACE(::testing::Message() << zone.name << " front " << front);
      const double lm = *zones[static_cast<std::size_t>(zone.zone)];
      if (zone.half == empty) {
        EXPECT_EQ(lm, 0.0);
      } else {
        EXPECT_GT(lm, 0.0);
      }
    }
  }
  // Most light goes toward C 90: with the front at C 0 the report names it.
  const report::PhotometryReport turned = report::report_on(d, {0.0});
  ASSERT_TRUE(turned.better_front.has_value());
  EXPECT_EQ(turned.better_front->c, 90.0);
  const report::BugRating at_90 = *report::report_on(d, {90.0}).bug;
  EXPECT_EQ(report::bug_text(turned.better_front->bug), report::bug_text(at_90));
  EXPECT_NE(std::find(turned.notes.begin(), turned.notes.end(),
                      "most light goes toward C 90: with --front 90 the rating is " +
                          report::bug_text(at_90)),
            turned.notes.end());
  EXPECT_FALSE(report::report_on(d, {90.0}).better_front.has_value());
  EXPECT_FALSE(report::report_on(isotropic(100, 5), {0.0}).better_front.has_value());
}

TEST(CutoffClass, AtAndJustAboveEachLimit) {
  struct Row {
    double at_80, at_90;
    const char* name;
  };
  const Row rows[] = {
      {100, 0, "full cutoff"},  {100.01, 0, "semi-cutoff"},  {100, 0.01, "cutoff"},
      {100, 25, "cutoff"},      {100, 25.01, "semi-cutoff"}, {100.01, 25, "semi-cutoff"},
      {200, 50, "semi-cutoff"}, {200.01, 0, "non-cutoff"},   {0, 50.01, "non-cutoff"},
      {-1, -1, "full cutoff"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.at_80 << " / " << row.at_90);
    EXPECT_EQ(report::cutoff_class(row.at_80, row.at_90), row.name);
  }
}

TEST(IntensityClass, TheHighestMetAtAndJustAboveEachLimit) {
  struct Row {
    report::IntensitiesAbove at;  // 70, 80, 90, 95
    int number;
  };
  const Row rows[] = {
      {{1000, 200, 50, 50}, 1},  {{1000, 200.01, 50, 50}, 0}, {{1000, 200, 50.01, 0}, 0},
      {{1000, 150, 30, 30}, 2},  {{1000, 150.01, 30, 0}, 1},  {{1000, 150, 30.01, 0}, 1},
      {{1000, 100, 20, 20}, 3},  {{1000, 100.01, 20, 0}, 2},  {{1000, 100, 20.01, 0}, 2},
      {{500, 100, 10, 0}, 4},    {{500.01, 100, 10, 0}, 3},   {{500, 100, 10.01, 0}, 3},
      {{500, 100, 10, 0.01}, 3}, {{350, 100, 10, 0}, 5},      {{350.01, 100, 10, 0}, 4},
      {{350, 100, 10, 0.01}, 3}, {{350, 100, 0, 0}, 6},       {{350, 100, 0.01, 0}, 5},
      {{350, 100.01, 0, 0}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.at.at_70 << ", " << row.at.at_80 << ", "
                                      << row.at.at_90 << ", " << row.at.at_95);
    EXPECT_EQ(report::intensity_class(row.at), row.number);
  }
  EXPECT_EQ(report::intensity_class_name(4), "G*4");
  EXPECT_EQ(report::intensity_class_name(0), "none");
}

// I0 from gamma 0 to 90, falling linearly to 0 at 180: the flux is
// 2 pi I0 (1 + 2 / pi), the largest value at and above 70, 80 and 90 is I0,
// at and above 95 I0 x 85 / 90.
TEST(Classes, OnAHandMadeGrid) {
  const double i0 = 40;
  const LightDistribution d =
      distribution({0, 90, 180}, {{i0, i0, 0}}, {0}, PlaneSymmetry::rotational);
  const report::PhotometryReport r = report::report_on(d);
  const double flux = 2 * pi * i0 * (1 + 2 / pi);
  ASSERT_TRUE(r.flux_lm.has_value());
  EXPECT_NEAR(*r.flux_lm, flux, 1e-9);
  for (std::optional<double> value : {r.cd_per_klm_70, r.cd_per_klm_80, r.cd_per_klm_90}) {
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(*value, i0 * 1000 / flux, 1e-9);  // 97.2 cd/klm: above 50 at 90, so none
  }
  EXPECT_EQ(r.intensity_class, 0);
  EXPECT_EQ(r.cutoff, "semi-cutoff");  // 40 cd/klm of the 1000 lm lamp at 80 and at 90
}

// The CIE flux code of an isotropic source: the cones hold 1 - cos a of the
// downward flux (25, 50, 75), half the flux goes down; 4 pi x 100 lm of a
// 1000 lm lamp is 126 %. A cosine source below the horizon: sin^2 a
// (43.75, 75, 93.75).
TEST(CieFluxCode, IsotropicAndCosineSources) {
  const report::FluxCode isotropic_code = report::cie_flux_code(isotropic(100, 1));
  EXPECT_EQ(isotropic_code, (report::FluxCode{25, 50, 75, 50, 126}));
  std::vector<double> gamma;
  std::vector<double> row;
  for (int g = 0; g <= 180; ++g) {
    gamma.push_back(g);
    row.push_back(g < 90 ? 1000 * std::cos(g * pi / 180) : 0.0);
  }
  LightDistribution cosine = distribution(gamma, {row}, {0}, PlaneSymmetry::rotational);
  cosine.lamps.lamp_flux_lm.reset();  // absolute: no N5
  EXPECT_EQ(report::cie_flux_code(cosine), (report::FluxCode{44, 75, 94, 100, std::nullopt}));
  LightDistribution dark = isotropic(0, 45);
  EXPECT_EQ(report::cie_flux_code(dark),
            (report::FluxCode{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0}));
}

TEST(Efficacy, LuminaireFluxPerWattWhereAPowerIsStated) {
  LightDistribution d = isotropic(100, 5);
  const double flux = 4 * pi * 100;
  for (const auto& [watts, efficacy] :
       {std::pair<std::optional<double>, std::optional<double>>{50.0, flux / 50},
        {0.0, std::nullopt},
        {-5.0, std::nullopt},
        {std::nullopt, std::nullopt}}) {
    d.texts.watts = watts;
    const std::optional<double> computed = report::report_on(d).efficacy_lm_per_w;
    ASSERT_EQ(computed.has_value(), efficacy.has_value());
    if (computed) {
      EXPECT_NEAR(*computed, *efficacy, 1e-9);
    }
  }
  d.per_1000_lm = true;
  d.texts.watts = 50.0;
  EXPECT_FALSE(report::report_on(d).efficacy_lm_per_w.has_value());
}

// The report of a file on disk, and the console line of its refusal.
std::pair<textio::RunEnd, std::string> report_of(const std::string& text) {
  testing_support::ScratchFolder folder;
  const std::string file = folder.file("f");
  testing_support::write_file(file, text);
  std::vector<std::string> console;
  textio::set_console_quiet(true);
  textio::set_console_capture(&console);
  const textio::RunOutcome outcome = textio::run_guarded([&] { report::report_of_file(file); });
  textio::set_console_capture(nullptr);
  textio::set_console_quiet(false);
  return {outcome.end,
          console.empty() ? outcome.report : std::string(textio::trim(console.back()))};
}

// A EULUMDAT file of one plane (indicator 1) with the given lamp flux,
// gamma angles and intensities.
std::string one_plane_file(const std::string& lamp_flux, const std::vector<std::string>& gamma,
                           const std::vector<std::string>& intensities) {
  std::string text = "Lab\r\n1\r\n1\r\n1\r\n0\r\n" + std::to_string(gamma.size()) + "\r\n5\r\n";
  for (int line = 8; line <= 25; ++line) text += "text\r\n";
  text += "1\r\n1\r\nLED\r\n" + lamp_flux + "\r\n3000\r\n80\r\n20\r\n";
  for (int k = 0; k < 10; ++k) text += "0\r\n";
  text += "0\r\n";
  for (const std::string& g : gamma) text += g + "\r\n";
  for (const std::string& v : intensities) text += v + "\r\n";
  return text;
}

// Figures that are not finite numbers make the file's report an error.
TEST(ReportOfFile, FiguresThatAreNotFiniteAreAnError) {
  struct Row {
    const char* name;
    std::string text;
    bool refused;
  };
  const Row rows[] = {
      {"intensities near 1e308",
       one_plane_file("1000", {"0", "90", "180"}, {"1e308", "1e308", "0"}), true},
      {"a lamp flux of 1e308", one_plane_file("1e308", {"0", "90", "180"}, {"500", "500", "0"}),
       true},
      {"gamma angles 5e-324 apart",
       one_plane_file("1000", {"0", "5e-324", "90", "180"}, {"100", "200", "50", "0"}), true},
      {"large but finite", one_plane_file("1000", {"0", "90", "180"}, {"1e300", "1e300", "0"}),
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [end, line] = report_of(row.text);
    if (row.refused) {
      EXPECT_EQ(end, textio::RunEnd::refused);
      EXPECT_EQ(line, report::non_finite_message);
    } else {
      EXPECT_EQ(end, textio::RunEnd::success) << line;
    }
  }
}

// A grid larger than the limit is refused from the counts, before any value
// is read: these files hold none, and a grid at the limit ends at the missing
// values instead.
TEST(ReportOfFile, OversizedGridsRefusedFromTheCounts) {
  const auto eulumdat_head = [](const std::string& indicator, const std::string& mc,
                                const std::string& ng) {
    return "Lab\r\n1\r\n" + indicator + "\r\n" + mc + "\r\n1\r\n" + ng + "\r\n1\r\n";
  };
  const auto ies_head = [](const std::string& counts) {
    return "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 1 " + counts + " 1 2 0 0 0\r\n";
  };
  struct Row {
    const char* name;
    std::string text;
    textio::RunEnd end;
    std::string line;
  };
  const std::string oversized(photometry::oversized_grid_message);
  const std::string end_of_file = "end-of-file during read";
  const Row rows[] = {
      {"EULUMDAT 5000 x 4001 planes", eulumdat_head("0", "5000", "4001"), textio::RunEnd::refused,
       oversized},
      {"EULUMDAT 2 planes of 10000001", eulumdat_head("2", "2", "10000001"),
       textio::RunEnd::refused, oversized},
      {"EULUMDAT at the limit", eulumdat_head("0", "5000", "4000"), textio::RunEnd::failed,
       end_of_file},
      {"IES 4001 x 5000", ies_head("5000 4001"), textio::RunEnd::refused, oversized},
      {"IES at the limit", ies_head("5000 4000"), textio::RunEnd::failed, end_of_file},
      {"IES type B, before its values",
       "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 1 3 1 2 1 0 0 0\r\n", textio::RunEnd::refused,
       std::string(textio::trim(ies::not_type_c_message))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [end, line] = report_of(row.text);
    EXPECT_EQ(end, row.end);
    EXPECT_NE(line.find(row.line), std::string::npos) << line;
  }
}

TEST(JsonString, WellFormedUtf8PassesOtherBytesBecomeReplacementCharacters) {
  struct Row {
    std::string bytes;
    std::string json;
  };
  const Row rows[] = {
      {"utf8\xc3\xa9.ldt", "\"utf8\xc3\xa9.ldt\""},                            // é
      {"\xe7\x81\xaf \xf0\x9f\x92\xa1", "\"\xe7\x81\xaf \xf0\x9f\x92\xa1\""},  // CJK, 4 bytes
      {"latin\xe9.ldt", "\"latin\\ufffd.ldt\""},                               // Latin-1 é
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                                      // overlong '/'
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},                           // a surrogate
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},                                      // cut short
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},                // above U+10FFFF
      {"\xf5", "\"\\ufffd\""},
      {"a\"b\\c\x01\x7f", "\"a\\\"b\\\\c\\u0001\\u007f\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(report::json_string(row.bytes), row.json);
  }
}

TEST(CsvRow, FieldsQuotedWhereTheyHoldACommaAQuoteOrALineEnd) {
  EXPECT_EQ(report::csv_row("a,b \"c\".ldt", nullptr, "error: x"),
            "\"a,b \"\"c\"\".ldt\",,,,,,,,,,,,,,,,,,,,,error: x");
  report::PhotometryReport r = report::report_on(isotropic(100, 5));
  r.texts.luminaire = "two\nlines";
  const std::string row = report::csv_row("f", &r, "");
  EXPECT_NE(row.find(",\"two\nlines\","), std::string::npos) << row;
  const std::string header = report::csv_header();
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 21);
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

    // The lines from the gamma angles on (the kind, header text and C-plane
    // lines tell the formats apart), with no note on the converted file's
    // DFF and LORL: its header states what its data says.
    const auto compared = [](const photometry::LightDistribution& d) {
      std::vector<std::string> lines = report::report_lines("f", report::report_on(d));
      lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(), [](const auto& line) {
                    return line.starts_with("gamma angles: ");
                  }));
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
