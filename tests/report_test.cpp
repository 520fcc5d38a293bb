#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "memory_source.h"
#include "report/luminous_flux.h"
#include "report/photometry_report.h"

namespace {

using report::CirclePlane;
using report::PlaneSymmetry;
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
    EXPECT_NEAR(report::cell_flux(row.width, row.gamma0, row.gamma1, row.m0, row.m1), row.flux,
                1e-12);
  }
}

std::vector<std::pair<double, std::size_t>> planes_of(const std::vector<double>& stored,
                                                      PlaneSymmetry symmetry) {
  std::vector<std::pair<double, std::size_t>> planes;
  for (const CirclePlane& plane : report::whole_circle(stored, symmetry)) {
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
      {"a plane at 360 duplicates 0",
       {0, 120, 240, 360},
       PlaneSymmetry::none,
       {{0, 0}, {120, 1}, {240, 2}}},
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

// A rotationally symmetric distribution on a 1 degree grid.
report::IntensityGrid rotational_grid(double (*intensity)(double gamma_degrees)) {
  report::IntensityGrid grid;
  grid.rows.emplace_back();
  for (int g = 0; g <= 180; ++g) {
    grid.gamma.push_back(g);
    grid.rows[0].push_back(intensity(g));
  }
  return grid;
}

// I0 cos(gamma) below the horizon gives pi I0; I0 everywhere 4 pi I0.
TEST(ZoneFlux, WorkedChecksOnAOneDegreeGrid) {
  const auto circle = report::whole_circle({0.0}, PlaneSymmetry::rotational);
  const auto cosine =
      rotational_grid([](double g) { return g < 90 ? 1000.0 * std::cos(g * pi / 180) : 0.0; });
  EXPECT_NEAR(report::zone_flux(cosine, circle, 0, 180), pi * 1000, pi * 1000 * 0.001);
  EXPECT_EQ(report::zone_flux(cosine, circle, 90, 180), 0.0);
  const auto isotropic = rotational_grid([](double) { return 1000.0; });
  EXPECT_NEAR(report::zone_flux(isotropic, circle, 0, 180), 4 * pi * 1000, 1e-9);
  // The same over planes every 15 degrees, mirrored from a quarter.
  report::IntensityGrid quarter;
  std::vector<double> stored;
  for (int c = 0; c <= 90; c += 15) {
    stored.push_back(c);
    quarter.rows.push_back(isotropic.rows[0]);
  }
  quarter.gamma = isotropic.gamma;
  EXPECT_NEAR(
      report::zone_flux(quarter, report::whole_circle(stored, PlaneSymmetry::quadrants), 0, 180),
      4 * pi * 1000, 1e-9);
}

// A zone limit inside a cell splits it with the interpolated intensity: a
// constant intensity gives exact zone figures on any grid.
TEST(ZoneFlux, LimitsInsideACell) {
  report::IntensityGrid grid{{0, 85, 95, 180}, {{500, 500, 500, 500}}};
  const auto circle = report::whole_circle({0.0}, PlaneSymmetry::rotational);
  const double two_pi = 2 * pi;
  EXPECT_NEAR(report::zone_flux(grid, circle, 0, 90), two_pi * 500, 1e-9);
  EXPECT_NEAR(report::zone_flux(grid, circle, 90, 100),
              two_pi * 500 * (std::cos(pi / 2) - std::cos(100 * pi / 180)), 1e-9);
  // A linear ramp 85..95 from 100 to 0 cd: the part above 90 holds half the
  // ramp's values, integrated with sin(gamma) from 90 to 95.
  report::IntensityGrid ramp{{0, 85, 95, 180}, {{100, 100, 0, 0}}};
  const double a = pi / 2;
  const double b = 95 * pi / 180;
  const double expected =
      two_pi * (50 * (std::cos(a) - std::cos(b)) +
                (0 - 50) / (b - a) * (std::sin(b) - std::sin(a) - (b - a) * std::cos(b)));
  EXPECT_NEAR(report::zone_flux(ramp, circle, 90, 180), expected, 1e-9);
}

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

TEST(KindOfFile, TiltLineBeforeTheNumbers) {
  using report::FileKind;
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
    EXPECT_EQ(report::kind_of_file(source), row.kind);
  }
}

}  // namespace
