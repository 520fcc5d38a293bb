#include <gtest/gtest.h>

#include <vector>

#include "ies/conversion.h"
#include "ies/reader.h"

namespace {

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
    const ies::Symmetry s = ies::choose_symmetry(with_horizontal(row.angles));
    EXPECT_EQ(s.indicator, row.indicator);
    EXPECT_EQ(s.c_plane_count, row.mc);
    EXPECT_EQ(s.planes_written, row.planes);
  }
}

std::vector<double> c_angles(const std::vector<double>& horizontal) {
  const ies::IesPhotometry p = with_horizontal(horizontal);
  const ies::Symmetry s = ies::choose_symmetry(p);
  std::vector<double> out;
  for (std::int64_t k = 1; k <= s.c_plane_count; ++k) out.push_back(ies::c_plane_angle(p, s, k));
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
    const ies::Symmetry s = ies::choose_symmetry(p);
    ASSERT_EQ(s.c_plane_count, static_cast<std::int64_t>(row.c_angles.size()));
    for (std::int64_t k = 1; k <= s.c_plane_count; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(ies::c_plane_angle(p, s, k), row.c_angles[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(ies::plane_row(p, s, k), row.rows[static_cast<std::size_t>(k - 1)]);
    }
  }
}

TEST(ConvertedIntensity, OrderOfStepsAndAbsolutePhotometry) {
  EXPECT_EQ(ies::converted_intensity(0.95, 1.0, 5000.0, 200.0), 38.0);
  EXPECT_EQ(ies::converted_intensity(1.0, 2.0, 1000.0, 7.0), 14.0);
  EXPECT_EQ(ies::converted_intensity(1.0, 0.5, 1000.0, 7.0), 3.5);
  EXPECT_EQ(ies::converted_intensity(0.0, 1.0, 1000.0, 7.0), 0.0);
  // Rows whose doubles depend on the order of the steps: ballast factor times
  // candela, times multiplier, times 1000, divided by the flux. Any other
  // order (candela x multiplier first, 1000 / flux first, ...) gives
  // 218.5 or 1.8441176470588239 and the like.
  EXPECT_EQ(ies::converted_intensity(0.95, 2.3, 3.0, 0.3), 218.49999999999997);
  EXPECT_EQ(ies::converted_intensity(0.95, 1.1, 1700.0, 3.0), 1.8441176470588236);
  EXPECT_EQ(ies::reference_flux(5000.0), 5000.0);
  EXPECT_EQ(ies::reference_flux(-1.0), 1000.0);
  EXPECT_EQ(ies::reference_flux(0.0), 1000.0);
  // Absolute photometry gives back the candela values.
  EXPECT_EQ(ies::converted_intensity(1.0, 1.0, ies::reference_flux(-1.0), 1234.5), 1234.5);
}

TEST(TiltLine, DetectionAndInclude) {
  struct Row {
    const char* record;
    bool tilt, include;
  };
  const Row rows[] = {
      {"TILT=NONE", true, false},
      {"  tilt=none", true, false},
      {"TILT=INCLUDE", true, true},
      {" Tilt=include  ", true, true},
      {"TILT= INCLUDE\t", true, true},
      {"TILT=INCLUDED", true, false},
      {"TILT=lamp.tlt", true, false},
      {"[TILT=NONE]", false, false},
      {"", false, false},
      {"TILT", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    EXPECT_EQ(ies::is_tilt_line(row.record), row.tilt);
    if (row.tilt) {
      EXPECT_EQ(ies::tilt_is_included(row.record), row.include);
    }
  }
}

TEST(ValueList, RepeatsTakeOneEntryAndUnreadEntriesAreZero) {
  ies::ValueList list;
  list.append(1.0);
  list.append(7.0, 2000000000);
  list.append(2.0);
  list.append(3.0, 2);
  list.append(4.0);
  EXPECT_EQ(list.size(), 2000000005);
  const std::pair<std::int64_t, double> rows[] = {
      {0, 1.0},          {1, 7.0},          {2000000000, 7.0}, {2000000001, 2.0}, {2000000002, 3.0},
      {2000000003, 3.0}, {2000000004, 4.0}, {2000000005, 0.0}, {-1, 0.0},
  };
  for (const auto& [index, value] : rows) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.at(index), value);
  }
}

}  // namespace
