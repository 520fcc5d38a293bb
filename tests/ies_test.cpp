#include <gtest/gtest.h>

#include <vector>

#include "ies/conversion.h"
#include "ies/reader.h"

namespace {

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
