#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "distribution_builder.h"
#include "ies/photometry.h"
#include "ies/reader.h"
#include "memory_source.h"
#include "photometry/integration.h"
#include "photometry/light_distribution.h"
#include "photometry/loaders.h"
#include "photometry/symmetry.h"
#include "textio/console.h"

namespace {

using photometry::CirclePlane;
using photometry::LightDistribution;
using photometry::PlaneSymmetry;
constexpr double pi = std::numbers::pi;

// Cells worked by hand: the integral of a linear intensity times sin(gamma).
TEST(CellFlux, ExactIntegralOfTheLinearIntensity) {
  struct Row {
    double width, gamma0, gamma1, m0, m1, flux;
  };
  const Row rows[] = {
      // Constant 1 cd over the lower hemisphere of the whole circle: 2 pi.
      {2 * pi, 0, pi / 2, 1, 1, 2 * pi},
      // Constant over the sphere: 4 pi.
      {2 * pi, 0, pi, 1, 1, 4 * pi},
      // From 0 to 1 cd over 0..pi/2: integral of (2g/pi) sin g = 2/pi.
      {2 * pi, 0, pi / 2, 0, 1, 2 * pi * (2 / pi)},
      // From 1 to 0 over 0..pi/2: 1 - 2/pi.
      {1, 0, pi / 2, 1, 0, 1 - 2 / pi},
      // From 2 to 4 over pi/2..pi:
      // 2 (cos pi/2 - cos pi) + 2 / (pi/2) (sin pi - sin pi/2 - pi/2 cos pi).
      {1, pi / 2, pi, 2, 4, 2 + (2 / (pi / 2)) * (0 - 1 + pi / 2)},
      // A quarter of the circle takes a quarter.
      {pi / 2, 0, pi, 3, 3, 3 * pi},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.gamma0 << ".." << row.gamma1 << " " << row.m0 << "," << row.m1);
    EXPECT_NEAR(photometry::cell_flux(row.width, row.gamma0, row.gamma1, row.m0, row.m1), row.flux,
                1e-12);
  }
}

std::vector<std::pair<double, std::size_t>> planes_of(const std::vector<double>& stored,
                                                      PlaneSymmetry symmetry) {
  std::vector<std::pair<double, std::size_t>> planes;
  for (const CirclePlane& plane : photometry::whole_circle(stored, symmetry)) {
    planes.emplace_back(plane.c, plane.row);
  }
  return planes;
}

// The whole circle from the stored planes, for every EULUMDAT indicator and
// IES range; each plane with the stored row whose intensities it has.
TEST(WholeCircle, EverySymmetry) {
  using Planes = std::vector<std::pair<double, std::size_t>>;
  struct Row {
    const char* name;
    std::vector<double> stored;
    PlaneSymmetry symmetry;
    Planes planes;
  };
  const Row rows[] = {
      {"indicator 0",
       {0, 90, 180, 270},
       PlaneSymmetry::none,
       {{0, 0}, {90, 1}, {180, 2}, {270, 3}}},
      {"a plane at 360 closes the circle with its own row",
       {0, 120, 240, 360},
       PlaneSymmetry::none,
       {{0, 0}, {120, 1}, {240, 2}, {360, 3}}},
      {"a plane at 360 without one at 0 is the plane at 0",
       {120, 240, 360},
       PlaneSymmetry::none,
       {{0, 2}, {120, 0}, {240, 1}}},
      {"mirror images at 360 are the plane at 0",
       {0, 90, 180},
       PlaneSymmetry::about_c0_c180,
       {{0, 0}, {90, 1}, {180, 2}, {270, 1}}},
      {"indicator 1", {0}, PlaneSymmetry::rotational, {{0, 0}}},
      {"indicator 2: C0..C180",
       {0, 60, 120, 180},
       PlaneSymmetry::about_c0_c180,
       {{0, 0}, {60, 1}, {120, 2}, {180, 3}, {240, 2}, {300, 1}}},
      {"indicator 3: C270..C90 over C0",
       {270, 330, 0, 30, 90},
       PlaneSymmetry::about_c90_c270,
       {{0, 2}, {30, 3}, {90, 4}, {150, 3}, {180, 2}, {210, 1}, {270, 0}, {330, 1}}},
      {"IES 90..270",
       {90, 150, 210, 270},
       PlaneSymmetry::about_c90_c270,
       {{30, 1}, {90, 0}, {150, 1}, {210, 2}, {270, 3}, {330, 2}}},
      {"indicator 4: C0..C90",
       {0, 45, 90},
       PlaneSymmetry::quadrants,
       {{0, 0}, {45, 1}, {90, 2}, {135, 1}, {180, 0}, {225, 1}, {270, 2}, {315, 1}}},
      {"no stored plane", {}, PlaneSymmetry::none, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(planes_of(row.stored, row.symmetry), row.planes);
  }
}

using testing_support::distribution;

// A rotationally symmetric distribution on a 1 degree grid.
LightDistribution rotational(double (*intensity)(double gamma_degrees)) {
  std::vector<double> gamma;
  std::vector<double> row;
  for (int g = 0; g <= 180; ++g) {
    gamma.push_back(g);
    row.push_back(intensity(g));
  }
  return distribution(gamma, {row}, {0.0}, PlaneSymmetry::rotational);
}

// I0 cos(gamma) below the horizon gives pi I0; I0 everywhere 4 pi I0.
TEST(ZoneFlux, WorkedChecksOnAOneDegreeGrid) {
  const LightDistribution cosine =
      rotational([](double g) { return g < 90 ? 1000.0 * std::cos(g * pi / 180) : 0.0; });
  EXPECT_NEAR(photometry::zone_flux(cosine, 0, 180), pi * 1000, pi * 1000 * 0.001);
  EXPECT_EQ(photometry::zone_flux(cosine, 90, 180), 0.0);
  const LightDistribution isotropic = rotational([](double) { return 1000.0; });
  EXPECT_NEAR(photometry::zone_flux(isotropic, 0, 180), 4 * pi * 1000, 1e-9);
  // The same over planes every 15 degrees, mirrored from a quarter.
  std::vector<double> stored;
  std::vector<std::vector<double>> rows;
  for (int c = 0; c <= 90; c += 15) {
    stored.push_back(c);
    rows.push_back(isotropic.rows[0]);
  }
  EXPECT_NEAR(photometry::zone_flux(
                  distribution(isotropic.gamma, rows, stored, PlaneSymmetry::quadrants), 0, 180),
              4 * pi * 1000, 1e-9);
}

// A zone limit inside a cell splits it with the interpolated intensity: a
// constant intensity gives exact zone figures on any grid.
TEST(ZoneFlux, LimitsInsideACell) {
  const LightDistribution flat =
      distribution({0, 85, 95, 180}, {{500, 500, 500, 500}}, {0.0}, PlaneSymmetry::rotational);
  const double two_pi = 2 * pi;
  EXPECT_NEAR(photometry::zone_flux(flat, 0, 90), two_pi * 500, 1e-9);
  EXPECT_NEAR(photometry::zone_flux(flat, 90, 100),
              two_pi * 500 * (std::cos(pi / 2) - std::cos(100 * pi / 180)), 1e-9);
  // A linear ramp 85..95 from 100 to 0 cd: the part above 90 holds half the
  // ramp's values, integrated with sin(gamma) from 90 to 95.
  const LightDistribution ramp =
      distribution({0, 85, 95, 180}, {{100, 100, 0, 0}}, {0.0}, PlaneSymmetry::rotational);
  const double a = pi / 2;
  const double b = 95 * pi / 180;
  const double expected =
      two_pi * (50 * (std::cos(a) - std::cos(b)) +
                (0 - 50) / (b - a) * (std::sin(b) - std::sin(a) - (b - a) * std::cos(b)));
  EXPECT_NEAR(photometry::zone_flux(ramp, 90, 180), expected, 1e-9);
}

// Two planes, C 0 at 0 cd and C 180 at 1000 cd, each the same at every
// gamma: the intensity is linear in C between them, so a C-range holds its
// width (radians) times the mean intensity over it, times the integral of
// sin(gamma) over the gamma zone (2 over 0..180, 1 over 0..90).
TEST(ZoneFlux, WithinACRangeSplitAtItsEdges) {
  const LightDistribution d =
      distribution({0, 180}, {{0, 0}, {1000, 1000}}, {0, 180}, PlaneSymmetry::none);
  struct Row {
    double from, to, gamma_to, flux;
  };
  const Row rows[] = {
      {0, 360, 180, 2 * (2 * pi) * 500},
      {0, 90, 180, 2 * (pi / 2) * 250},  // mean at C 45
      {90, 270, 180, 2 * pi * 750},      // the half circle around C 180
      {270, 450, 180, 2 * pi * 250},     // around C 0, across 360
      {-90, 90, 180, 2 * pi * 250},      // the same, written from below 0
      {photometry::half_circle_around(0).from, photometry::half_circle_around(0).to, 90, pi * 250},
      {45, 45, 180, 0},
      {170, 190, 180, 2 * (20 * pi / 180) * 1000 * (1 - 5.0 / 180)},  // mean at C 175 and 185
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.from << ".." << row.to);
    EXPECT_NEAR(photometry::zone_flux(d, 0, row.gamma_to, {row.from, row.to}), row.flux, 1e-9);
  }
  // The two halves around any direction add up to the whole.
  for (double front : {0.0, 37.5, 90.0, 300.0}) {
    EXPECT_NEAR(photometry::zone_flux(d, 0, 180, photometry::half_circle_around(front)) +
                    photometry::zone_flux(d, 0, 180, photometry::half_circle_around(front + 180)),
                photometry::zone_flux(d, 0, 180), 1e-9);
  }
}

// Planes at C 0 (0 cd), 180 (1000 cd) and 360 (500 cd), each the same at
// every gamma: the interval 180..360 runs from 1000 to the 360 row's 500, the
// interval from 0 starts at the 0 row's 0. Taken as a plane at 0, the 360 row
// would give 2000 pi in all.
TEST(ZoneFlux, APlaneAt360ClosesTheCircleWithItsOwnRow) {
  const LightDistribution d = distribution({0, 180}, {{0, 0}, {1000, 1000}, {500, 500}},
                                           {0, 180, 360}, PlaneSymmetry::none);
  // Each strip: its width (radians) x its mean intensity x 2 (sin over 0..180).
  EXPECT_NEAR(photometry::zone_flux(d, 0, 180), 2 * pi * 500 + 2 * pi * 750, 1e-9);
  // Around C 0: 270..360 from 750 to 500, then 0..90 from 0 to 500.
  EXPECT_NEAR(photometry::zone_flux(d, 0, 180, photometry::half_circle_around(0)),
              2 * (pi / 2) * 625 + 2 * (pi / 2) * 250, 1e-9);
  EXPECT_NEAR(photometry::intensity_at(d, 270, 45), 750, 1e-9);
  EXPECT_NEAR(photometry::intensity_at(d, 359, 45), 1000 - 500 * (179.0 / 180), 1e-9);
  EXPECT_NEAR(photometry::intensity_at(d, 0, 45), 0, 1e-9);
  EXPECT_NEAR(photometry::intensity_at(d, 90, 45), 500, 1e-9);
}

// Gamma angles from 0 ending below 180 are completed as the fill completes
// them: 0 cd from g + s on, or the value the fall from g reaches at 180.
TEST(CompleteDistribution, GammaAnglesEndingBelow180) {
  struct Row {
    const char* name;
    std::vector<double> gamma;
    double step;
    std::vector<double> completed_gamma;
    std::vector<double> completed_row;  // of the row 100, 50, ... (as many as gamma)
    bool completed;
  };
  const Row rows[] = {
      {"ends at 90, step 5", {0, 45, 90}, 5, {0, 45, 90, 95, 180}, {100, 50, 40, 0, 0}, true},
      {"ends at 0", {0}, 5, {0, 5, 180}, {100, 0, 0}, true},
      {"fall past 180", {0, 177.5}, 5, {0, 177.5, 180}, {100, 50, 25}, true},
      {"ends at 180", {0, 90, 180}, 5, {0, 90, 180}, {100, 50, 40}, false},
      {"starts above 0", {10, 90}, 5, {10, 90}, {100, 50}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<double> values{100, 50, 40};
    values.resize(row.gamma.size());
    LightDistribution d;
    d.gamma = row.gamma;
    d.rows = {values};
    d.stored = {{0.0, 0}};
    d.symmetry = PlaneSymmetry::rotational;
    photometry::complete_distribution(d, row.step);
    EXPECT_EQ(d.gamma, row.completed_gamma);
    EXPECT_EQ(d.rows[0], row.completed_row);
    EXPECT_EQ(d.completion.has_value(), row.completed);
    EXPECT_EQ(photometry::measured_gamma_count(d), row.gamma.size());
    EXPECT_EQ(d.circle.size(), 1U);
  }
}

TEST(LampsCounted, CutTowardZeroAtLeastOne) {
  struct Row {
    double stated, counted;
  };
  const Row rows[] = {{1, 1},  {2, 2},       {2.9, 2},      {0.5, 1},         {0, 1},
                      {-3, 1}, {1e10, 1e10}, {1.999999, 1}, {std::nan(""), 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stated);
    EXPECT_EQ(photometry::lamps_counted(row.stated), row.counted);
  }
}

// The lamp flux of an IES file: the lamps counted, times lumens per lamp.
TEST(IesDistribution, LampFluxOfTheLampsCounted) {
  struct Row {
    const char* lamps;
    double lamp_flux;
  };
  const Row rows[] = {{"2", 6000}, {"2.7", 6000}, {"0", 3000}, {"-1", 3000}, {"0.5", 3000}};
  textio::set_console_quiet(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lamps);
    testing_support::MemorySource source({"IESNA:LM-63-2002", "TILT=NONE",
                                          std::string(row.lamps) + " 3000 1 2 1 1 2 0 0 0",
                                          "1 1 40", "0 90", "0", "100 50"});
    const LightDistribution d = photometry::ies_distribution(source);
    EXPECT_EQ(d.lamps.lamp_flux_lm, row.lamp_flux);
    EXPECT_EQ(d.cd_per_klm_factor, 1000.0 / row.lamp_flux);
  }
  textio::set_console_quiet(false);
}

// The luminaire flux from rows made one at a time (as the conversion takes
// it, so as not to hold a large grid twice) is the flux of the whole
// distribution to the last bit, for every form of the horizontal angles: the
// circle's planes in order, mirrored ones made again, the last strip closed
// by the first row, and rows completed above their last gamma angle.
TEST(FluxOfRows, TheWholeDistributionsFluxToTheLastBit) {
  struct Row {
    const char* name;
    std::vector<std::string> angles;  // vertical, then horizontal
  };
  const Row rows[] = {
      {"one plane", {"0 30 60 90 120 150 180", "0"}},
      {"quadrant, ending at gamma 90", {"0 30 60 90", "0 30 60 90"}},
      {"half 0-180, ending at gamma 100", {"0 25 50 75 100", "0 45 90 135 180"}},
      {"half 90-270", {"0 60 120 180", "90 135 180 225 270"}},
      {"full circle with 360", {"0 45 90 135 180", "0 90 180 270 360"}},
      {"other list", {"0 20 90 177", "10 100 200 300"}},
  };
  textio::set_console_quiet(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto count = [](const std::string& list) {
      return std::to_string(std::count(list.begin(), list.end(), ' ') + 1);
    };
    // Different values in every row and at every angle.
    std::vector<std::string> lines = {
        "IESNA:LM-63-2002",
        "TILT=NONE",
        "1 -1 1.5 " + count(row.angles[0]) + " " + count(row.angles[1]) + " 1 2 0 0 0",
        "0.9 1 40",
        row.angles[0],
        row.angles[1]};
    const int nv = std::stoi(count(row.angles[0]));
    const int nh = std::stoi(count(row.angles[1]));
    for (int h = 0; h < nh; ++h) {
      std::string values;
      for (int v = 0; v < nv; ++v)
        values += std::to_string(1000 - 37 * v + 11 * h * h + v * h) + " ";
      lines.push_back(values);
    }
    testing_support::MemorySource source(lines);
    const ies::IesPhotometry p = ies::read_ies_photometry(source);
    const std::optional<photometry::LuminaireFlux> whole =
        photometry::luminaire_flux(photometry::ies_distribution(p));
    const LightDistribution frame = photometry::ies_frame(p);
    EXPECT_TRUE(frame.rows.empty());
    int made = 0;
    const std::optional<photometry::LuminaireFlux> by_rows =
        photometry::flux_of_rows(frame, [&](std::size_t r, std::vector<double>& out) {
          ++made;
          photometry::ies_row(p, frame, r, out);
        });
    ASSERT_TRUE(whole.has_value());
    ASSERT_TRUE(by_rows.has_value());
    EXPECT_GT(whole->total(), 0.0);
    EXPECT_EQ(by_rows->downward, whole->downward);
    EXPECT_EQ(by_rows->upward, whole->upward);
    // Each plane of the circle made at most once.
    EXPECT_LE(made, static_cast<int>(frame.circle.size()));
  }
  textio::set_console_quiet(false);
}

// A circle large enough to be worked out in parts at once (800 planes of
// 361 gamma angles, or what a symmetry stores of them), and small ones, its
// strips two at a time: the same flux to the last bit as the zones' fluxes, which add one
// strip after another in circle order, whether the rows are held or made
// as the parts need them. The mirrored circles pair strips whose rows come
// back in reverse order; the last stored plane's strip has no partner in an
// odd count.
TEST(FluxOfRows, ALargeCircleInPartsAddsItsStripsInOrder) {
  const struct {
    PlaneSymmetry symmetry;
    double first_c;
    double c_step;
    int planes;
    double gamma_step;
    int lit_plane = -1;  // the one plane with light, or -1 for all
  } circles[] = {
      {PlaneSymmetry::none, 0.0, 0.45, 800, 0.5},
      {PlaneSymmetry::none, 0.0, 0.45, 799, 0.5},
      {PlaneSymmetry::about_c0_c180, 0.0, 0.45, 401, 0.5},
      {PlaneSymmetry::about_c90_c270, 90.0, 0.45, 401, 0.5},
      {PlaneSymmetry::quadrants, 0.0, 0.45, 201, 0.5},
      // Few cells, and light in one plane only: the flux is the sum of a
      // few terms, so that the last bit of each shows in it.
      {PlaneSymmetry::none, 0.0, 36.0, 10, 30.0},
      {PlaneSymmetry::about_c0_c180, 0.0, 30.0, 7, 22.5},
      {PlaneSymmetry::none, 0.0, 36.0, 10, 90.0, 3},
      {PlaneSymmetry::none, 0.0, 36.0, 10, 45.0, 4},
      {PlaneSymmetry::none, 0.0, 36.0, 10, 30.0, 6},
      {PlaneSymmetry::none, 0.0, 36.0, 10, 22.5, 1},
  };
  for (const auto& circle : circles) {
    SCOPED_TRACE(std::to_string(circle.planes) + " planes");
    std::vector<double> gamma;
    for (double g = 0.0; g <= 180.0; g += circle.gamma_step) gamma.push_back(g);
    std::vector<double> stored_c;
    std::vector<std::vector<double>> rows;
    for (int k = 0; k < circle.planes; ++k) {
      stored_c.push_back(circle.first_c + k * circle.c_step);
      std::vector<double> row;
      for (int i = 0; i < static_cast<int>(gamma.size()); ++i) {
        const bool lit = circle.lit_plane < 0 || circle.lit_plane == k;
        row.push_back(lit ? 1000.0 / (1 + i) + (k * 7919 + i * 104729) % 997 / 3.0 : 0.0);
      }
      rows.push_back(std::move(row));
    }
    const LightDistribution d = testing_support::distribution(gamma, rows, stored_c,
                                                              circle.symmetry);
    const std::optional<photometry::LuminaireFlux> whole = photometry::luminaire_flux(d);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->downward, photometry::zone_flux(d, 0.0, 90.0));
    EXPECT_EQ(whole->upward, photometry::zone_flux(d, 90.0, 180.0));
    LightDistribution frame = d;
    frame.rows.clear();
    const std::optional<photometry::LuminaireFlux> by_rows = photometry::flux_of_rows(
        frame, [&](std::size_t r, std::vector<double>& out) { out = d.rows[r]; });
    ASSERT_TRUE(by_rows.has_value());
    EXPECT_EQ(by_rows->downward, whole->downward);
    EXPECT_EQ(by_rows->upward, whole->upward);
  }
}

TEST(CompletionStep, TheFileStepWhereAbove0Else5) {
  EXPECT_EQ(photometry::completion_step(2.5), 2.5);
  EXPECT_EQ(photometry::completion_step(0.0), 5.0);
  EXPECT_EQ(photometry::completion_step(-10.0), 5.0);
  EXPECT_EQ(photometry::completion_step(std::nan("")), 5.0);
  EXPECT_EQ(photometry::completion_step(std::nullopt), 5.0);
}

// The intensity in any direction: linear in gamma along a plane, linear in C
// between the planes of the whole circle (mirrored ones included), 0 outside
// the gamma angles.
TEST(IntensityAt, BilinearOverTheWholeCircle) {
  // A quarter, C 0 and C 90, mirrored into all four.
  const LightDistribution d =
      distribution({0, 90, 180}, {{100, 50, 0}, {300, 150, 0}}, {0, 90}, PlaneSymmetry::quadrants);
  struct Row {
    double c, gamma, cd;
  };
  const Row rows[] = {
      {0, 0, 100},    {0, 45, 75},   {90, 0, 300},  {45, 0, 200},  {45, 45, 150},
      {270, 90, 150}, {180, 0, 100}, {315, 0, 200}, {-45, 0, 200}, {405, 0, 200},
      {135, 135, 50}, {0, 180, 0},   {0, 190, 0},   {0, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "C " << row.c << ", gamma " << row.gamma);
    EXPECT_NEAR(photometry::intensity_at(d, row.c, row.gamma), row.cd, 1e-9);
  }
  // One plane, no symmetry: the same in every direction.
  const LightDistribution one = distribution({0, 90}, {{10, 20}}, {30}, PlaneSymmetry::none);
  EXPECT_EQ(photometry::intensity_at(one, 200, 45), 15.0);
  EXPECT_EQ(photometry::intensity_at(LightDistribution{}, 0, 0), 0.0);
}

// The largest intensity at and above an angle: interpolated at the angle
// itself, then every value above it, over every stored plane.
TEST(LargestAtAndAbove, InterpolatedAtTheAngleAndEveryValueAbove) {
  const LightDistribution falling =
      distribution({0, 60, 85, 100, 180}, {{500, 300, 200, 100, 0}, {400, 250, 150, 120, 0}},
                   {0, 180}, PlaneSymmetry::about_c0_c180);
  struct Row {
    const LightDistribution* d;
    double gamma;
    std::optional<double> largest;
  };
  const LightDistribution rising =
      distribution({0, 90, 95, 120, 180}, {{500, 30, 50, 80, 0}}, {0}, PlaneSymmetry::rotational);
  const LightDistribution from_10 =
      distribution({10, 90, 180}, {{500, 30, 0}}, {0}, PlaneSymmetry::rotational);
  const LightDistribution to_170 =
      distribution({0, 90, 170}, {{500, 30, 0}}, {0}, PlaneSymmetry::rotational);
  const Row rows[] = {
      {&falling, 80, 300 - 100 * (20.0 / 25)},  // between 60 and 85 in the first plane
      {&falling, 90, 200 - 100 * (5.0 / 15)},
      {&falling, 100, 120},  // the second plane's value
      {&falling, 180, 0},
      {&rising, 90, 80},  // a value above counts
      {&rising, 130, 80 * (50.0 / 60)},
      {&from_10, 80, 30 + 470 * (10.0 / 80)},
      {&from_10, 5, std::nullopt},  // below the first angle
      {&to_170, 90, std::nullopt},  // the angles do not reach 180
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gamma);
    const std::optional<double> largest = photometry::largest_at_and_above(*row.d, row.gamma);
    ASSERT_EQ(largest.has_value(), row.largest.has_value());
    if (largest) {
      EXPECT_NEAR(*largest, *row.largest, 1e-9);
    }
  }
  // A file ending at 90, completed: the value at 90 is the largest above it.
  LightDistribution ending =
      distribution({0, 45, 90}, {{100, 60, 40}}, {0}, PlaneSymmetry::rotational);
  photometry::complete_distribution(ending, 5.0);
  EXPECT_EQ(photometry::largest_at_and_above(ending, 90), 40.0);
  EXPECT_EQ(photometry::largest_at_and_above(ending, 92.5), 20.0);
}

TEST(StoredPlaneAngleIndex, ByIndicator) {
  struct Row {
    std::int32_t indicator;
    std::int64_t mc;
    std::vector<std::int64_t> indexes;  // of stored planes 0, 1, ...
  };
  const Row rows[] = {
      {0, 4, {0, 1, 2, 3}},
      {1, 36, {0}},
      {2, 8, {0, 1, 2, 3, 4}},
      {3, 8, {6, 7, 0, 1, 2}},  // C 270, 315, 0, 45, 90 of a 45-degree list
      {3, 24, {18, 19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5, 6}},
      {4, 8, {0, 1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.indicator);
    for (std::size_t k = 0; k < row.indexes.size(); ++k) {
      EXPECT_EQ(
          photometry::stored_plane_angle_index(row.indicator, row.mc, static_cast<std::int64_t>(k)),
          row.indexes[k]);
    }
  }
  EXPECT_EQ(photometry::stored_plane_angle_index(2, 0, 0), std::nullopt);
}

ies::IesPhotometry with_horizontal(std::vector<double> angles) {
  ies::IesPhotometry p;
  p.horizontal_angle_count = static_cast<std::int32_t>(angles.size());
  for (double a : angles) p.horizontal_angles.append(a);
  return p;
}

std::vector<double> steps(double from, double to, double by) {
  std::vector<double> v;
  for (double a = from; a <= to; a += by) v.push_back(a);
  return v;
}

TEST(ChooseSymmetry, FromTheLastHorizontalAngle) {
  struct Row {
    std::vector<double> angles;
    int indicator;
    std::int64_t mc, planes;
  };
  const Row rows[] = {
      {{0.0}, 1, 36, 1},
      {{0, 22.5, 45, 67.5, 90}, 4, 16, 5},
      {steps(0, 180, 10), 2, 36, 19},
      {steps(0, 360, 15), 0, 25, 25},
      {steps(0, 345, 15), 0, 24, 24},
      {steps(90, 270, 10), 0, 36, 36},
      {{90, 270}, 0, 2, 2},
      {{90, 180, 180, 270}, 0, 4, 4},
      {{80, 150, 210, 270}, 0, 4, 4},
      {{90, 150, 210, 269}, 0, 4, 4},
      {{90, 210, 150, 270}, 0, 4, 4},
      {{0, 45, 90.0001}, 0, 3, 3},
      {{90.0}, 4, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angles.back());
    const photometry::IesSymmetry s = photometry::choose_symmetry(with_horizontal(row.angles));
    EXPECT_EQ(s.indicator, row.indicator);
    EXPECT_EQ(s.c_plane_count, row.mc);
    EXPECT_EQ(s.planes_written, row.planes);
  }
}

std::vector<double> c_angles(const std::vector<double>& horizontal) {
  const ies::IesPhotometry p = with_horizontal(horizontal);
  const photometry::IesSymmetry s = photometry::choose_symmetry(p);
  std::vector<double> out;
  for (std::int64_t k = 1; k <= s.c_plane_count; ++k)
    out.push_back(photometry::c_plane_angle(p, s, k));
  return out;
}

TEST(CPlaneAngles, MirroredFromTheAnglesRead) {
  EXPECT_EQ(c_angles({0.0}), steps(0, 350, 10));
  EXPECT_EQ(c_angles({0, 22.5, 45, 67.5, 90}),
            (std::vector<double>{0, 22.5, 45, 67.5, 90, 112.5, 135, 157.5, 180, 202.5, 225, 247.5,
                                 270, 292.5, 315, 337.5}));
  EXPECT_EQ(c_angles({0, 60, 120, 180}), (std::vector<double>{0, 60, 120, 180, 240, 300}));
  EXPECT_EQ(c_angles({0, 90, 180, 270, 360}), (std::vector<double>{0, 90, 180, 270, 360}));
  // Unevenly spaced angles still mirror into an ascending list.
  EXPECT_EQ(c_angles({0, 10, 90}), (std::vector<double>{0, 10, 90, 170, 180, 190, 270, 350}));
}

// Each C-plane of a 90 ... 270 file with the horizontal index whose row it
// holds: the angle itself, or the angle it mirrors (180 - C, mod 360).
TEST(CPlaneAngles, HalfCircle90To270BecomesTheWholeCircle) {
  struct Row {
    std::vector<double> horizontal;
    std::vector<double> c_angles;
    std::vector<std::int64_t> rows;
  };
  const Row rows[] = {
      {{90, 150, 210, 270}, {30, 90, 150, 210, 270, 330}, {2, 1, 2, 3, 4, 3}},
      {steps(90, 270, 22.5),
       steps(0, 337.5, 22.5),
       {5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6}},
      {{90, 270}, {90, 270}, {1, 2}},
      {{90, 100, 270}, {80, 90, 100, 270}, {2, 1, 2, 3}},
      {{90, 260, 270}, {90, 260, 270, 280}, {1, 2, 3, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.horizontal.size());
    const ies::IesPhotometry p = with_horizontal(row.horizontal);
    const photometry::IesSymmetry s = photometry::choose_symmetry(p);
    ASSERT_EQ(s.c_plane_count, static_cast<std::int64_t>(row.c_angles.size()));
    for (std::int64_t k = 1; k <= s.c_plane_count; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(photometry::c_plane_angle(p, s, k), row.c_angles[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(photometry::plane_row(p, s, k), row.rows[static_cast<std::size_t>(k - 1)]);
    }
  }
}

TEST(KindOfFile, TiltLineBeforeTheNumbers) {
  using photometry::FileKind;
  struct Row {
    std::vector<std::string> records;
    std::optional<FileKind> kind;
  };
  const Row rows[] = {
      {{"IESNA:LM-63-2002", "[TEST] 1", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0"}, FileKind::ies},
      {{"IESNA91", "  tilt=include", "1"}, FileKind::ies},
      {{"Lab", "1", "0", "24"}, FileKind::eulumdat},
      {{"TILT=NONE", "", "  -1"}, FileKind::eulumdat},
      {{"Lab", "", "  2"}, FileKind::eulumdat},
      {{"9701SG/60HIT-CE/OD BY: a maker", "9701SG/60HIT", "-", "1 x HIT-CE/OD 60W", "TILT=NONE"},
       FileKind::ies},
      {{"Lab", "1,5 2"}, FileKind::eulumdat},
      {{"just text", "more text"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.records.empty() ? "empty" : row.records.front());
    testing_support::MemorySource source(row.records);
    EXPECT_EQ(photometry::kind_of_file(source), row.kind);
  }
}

}  // namespace
