#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ies/conversion.h"
#include "ies/reader.h"
#include "memory_sink.h"
#include "photometry/symmetry.h"
#include "textio/field_format.h"

namespace {

// Type C photometry of one intensity in every direction: `lamps` lamps of
// `lumens` lm each, the given angles, multiplier and ballast factor 1.
ies::IesPhotometry uniform_photometry(double lamps, double lumens,
                                      const std::vector<double>& vertical,
                                      const std::vector<double>& horizontal, double candela) {
  ies::IesPhotometry p;
  p.number_of_lamps = lamps;
  p.lumens_per_lamp = lumens;
  p.candela_multiplier = 1;
  p.ballast_factor = 1;
  p.photometric_type = 1;
  p.vertical_angle_count = static_cast<std::int32_t>(vertical.size());
  p.horizontal_angle_count = static_cast<std::int32_t>(horizontal.size());
  for (double v : vertical) p.vertical_angles.append(v);
  for (double h : horizontal) p.horizontal_angles.append(h);
  p.candela_values.append(candela, static_cast<std::int64_t>(vertical.size() * horizontal.size()));
  return p;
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
}

// The header of a converted file, worked by hand on an isotropic source
// (gamma 0, 90, 180, one plane: flux 4 pi I, half of it downward), as the
// fields write it. Relative: 2.9 lamps count as 2, of 500 lm. Absolute: 26c
// is the rounded flux 4 pi 100 = 1256.64, the intensity 100000 / 1256.64 is
// written 79.58, so the written file's flux is 4 pi x 79.58 x 1.25664 and its
// LORL 100.0034 %. No light: 1000 lm and zeros. An infinite intensity: no
// finite flux, asterisks.
TEST(ConvertedHeader, LampsFluxAndTheFiguresOfTheFileAsWritten) {
  struct Row {
    double lamps_given, lumens_per_lamp, candela;
    const char *lamps, *lamp_flux, *dff, *lorl;
  };
  const Row rows[] = {
      {2.9, 500, 100, "2", "  1000.00", "  50.00", " 125.66"},
      {0.5, -1, 100, "1", "  1256.64", "  50.00", " 100.00"},
      {1, -1, 0, "1", "  1000.00", "   0.00", "   0.00"},
      {1, 1000, 1e308, "1", "  1000.00", "*******", "*******"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.candela);
    ies::IesPhotometry p =
        uniform_photometry(row.lamps_given, row.lumens_per_lamp, {0, 90, 180}, {0}, row.candela);
    p.candela_multiplier = 10;
    p.ballast_factor = 0.1;
    const ies::ConvertedHeader header = ies::prepare_conversion(p).header;
    EXPECT_EQ(header.lamps, std::stod(row.lamps));
    EXPECT_EQ(textio::format_fixed_point(header.lamp_flux, 9, 2), row.lamp_flux);
    EXPECT_EQ(textio::format_fixed_point(header.downward_flux_fraction, 7, 2), row.dff);
    EXPECT_EQ(textio::format_fixed_point(header.light_output_ratio, 7, 2), row.lorl);
  }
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

// Values appended together land in order across the storage's blocks (8192
// values each), beside values appended one at a time.
TEST(ValueList, ValuesAppendedTogetherKeepTheirOrder) {
  std::vector<double> values(20000);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k);
  ies::ValueList list;
  list.append(-1.0);
  list.append_values(values.data(), 8190);
  list.append_values(values.data() + 8190, 11810);
  list.append(-2.0);
  ASSERT_EQ(list.size(), 20002);
  for (const std::int64_t index : {0, 1, 8191, 8192, 8193, 16384, 20000, 20001}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.at(index), index == 0       ? -1.0
                              : index == 20001 ? -2.0
                                               : static_cast<double>(index) - 1.0);
  }
  std::vector<double> copied(9000);
  list.copy(8000, 9000, copied.data());
  EXPECT_EQ(copied, std::vector<double>(values.begin() + 7999, values.begin() + 16999));
}

// Every value stored changes once, in a list of many blocks done in parts
// at once as in one of a few values, and a repeat with its value.
TEST(ValueList, TransformChangesEveryValueOnce) {
  for (const std::int64_t count : {std::int64_t{5}, std::int64_t{1} << 20}) {
    SCOPED_TRACE(count);
    std::vector<double> values(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k % 1000);
    ies::ValueList list;
    list.append_values(values.data(), count);
    list.append(0.25, 3);
    list.transform([](double v) { return v * 2 + 1; });
    std::vector<double> changed(static_cast<std::size_t>(count) + 3);
    list.copy(0, count + 3, changed.data());
    for (std::size_t k = 0; k < values.size(); ++k) ASSERT_EQ(changed[k], values[k] * 2 + 1) << k;
    EXPECT_EQ(changed[values.size()], 1.5);
    EXPECT_EQ(changed.back(), 1.5);
  }
}

// A list filled while a helper takes its blocks ahead holds what was
// appended, over many blocks; a fill that fails reaches the caller, with
// the helper stopped, and the list keeps what was appended before.
TEST(ValueList, FilledWithBlocksTakenAhead) {
  const std::int64_t count = std::int64_t{3} << 20;
  std::vector<double> values(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k) * 0.5;
  ies::ValueList list;
  list.fill_ahead([&] {
    for (std::int64_t first = 0; first < count; first += 1000) {
      list.append_values(values.data() + first, std::min<std::int64_t>(1000, count - first));
    }
  });
  ASSERT_EQ(list.size(), count);
  std::vector<double> copied(values.size());
  list.copy(0, count, copied.data());
  EXPECT_EQ(copied, values);

  ies::ValueList failed;
  EXPECT_THROW(failed.fill_ahead([&] {
    failed.append_values(values.data(), std::int64_t{1} << 20);
    throw std::runtime_error("end of file");
  }),
               std::runtime_error);
  ASSERT_EQ(failed.size(), std::int64_t{1} << 20);
  EXPECT_EQ(failed.at((std::int64_t{1} << 20) - 1), values[(std::size_t{1} << 20) - 1]);
  failed.append(7.0);
  EXPECT_EQ(failed.at(std::int64_t{1} << 20), 7.0);
}

// The converter's writer in memory: 42 + Mc + Ng + P x Ng lines, the named
// lines where the layout puts them, and a zero text on every line the IES
// file has no value for (lines 12 to 21, 25, 26d, 26e, ten direct ratios).
// 250 cd in every direction from 2 lamps (2.7 counts as 2) of 2500 lm: 50
// cd/klm of 5000 lm; the written file's flux is 4 pi x 250 lm, half of it
// downward, so its LORL is 100 x 3141.59 / 5000.
TEST(WriteConvertedEulumdat, LineCountsAndNamedLinesInMemory) {
  struct Row {
    std::vector<double> horizontal;
    const char* indicator;
    const char* mc;
    std::size_t lines;
  };
  const Row rows[] = {
      {{0}, "   1", "  36", 42 + 36 + 3 + 1 * 3},
      {{0, 45, 90}, "   4", "   8", 42 + 8 + 3 + 3 * 3},
      {{90, 180, 270}, "   0", "   4", 42 + 4 + 3 + 4 * 3},
      {{0, 120, 240}, "   0", "   3", 42 + 3 + 3 + 3 * 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.horizontal.size());
    ies::IesPhotometry p = uniform_photometry(2.7, 2500, {0, 90, 180}, row.horizontal, 250);
    p.input_watts = 42;
    p.lamp_text = "[LAMP] LED" + std::string(62, ' ');
    testing_support::MemorySink sink;
    ies::write_converted_eulumdat(sink, ies::prepare_conversion(p), "lamp.ies    ");
    const std::vector<std::string>& out = sink.records;
    ASSERT_EQ(out.size(), row.lines);
    const auto line = [&](int number) { return out[static_cast<std::size_t>(number - 1)]; };
    EXPECT_EQ(line(3), row.indicator);
    EXPECT_EQ(line(4), row.mc);
    EXPECT_EQ(line(6), "   3");
    EXPECT_EQ(line(11), " [ORIGINAL FILE]lamp.ies    ");
    EXPECT_EQ(line(22), "  50.00");
    EXPECT_EQ(line(23), "  62.83");
    EXPECT_EQ(line(24), "   1.00");
    EXPECT_EQ(line(26), "   1");
    const std::string zero_text = "   0" + std::string(68, ' ');
    EXPECT_EQ(line(27), "   2" + std::string(68, ' '));  // 26a
    EXPECT_EQ(line(28), p.lamp_text);                    // 26b
    EXPECT_EQ(line(29), "  5000.00");                    // 26c
    EXPECT_EQ(line(32), "  42.00");                      // 26f
    for (int number : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 25, 30,
                       31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}) {
      EXPECT_EQ(line(number), zero_text) << "line " << number;
    }
    EXPECT_EQ(out.back(), "  50.00");
  }
}

// The intensities, plane after plane, each in its field of width 7: a
// wider one whole on its own line, between the others in their order.
TEST(WriteConvertedEulumdat, IntensitiesInOrderAndWideFieldsWhole) {
  ies::IesPhotometry p = uniform_photometry(1, 1000, {0, 30, 60, 90, 120, 150, 180}, {0, 180}, 0);
  const std::vector<double> candela{0.5,     123456.7, 3, -2, 99999.994, 7,      10000,
                                    -1000.5, 9999.99,  0, 1,  2,         -0.001, 4};
  p.candela_values = ies::ValueList();
  p.candela_values.append_values(candela.data(), static_cast<std::int64_t>(candela.size()));
  testing_support::MemorySink sink;
  ies::write_converted_eulumdat(sink, ies::prepare_conversion(p), "x.ies");
  const std::vector<std::string> written(sink.records.end() - 14, sink.records.end());
  EXPECT_EQ(written,
            (std::vector<std::string>{"   0.50", "123456.70", "   3.00", "  -2.00", "99999.99",
                                      "   7.00", "10000.00", "-1000.50", "9999.99", "   0.00",
                                      "   1.00", "   2.00", "   0.00", "   4.00"}));
}

// Line 11 records the original name on one line: a control character of
// the name (below 0x20, and 0x7F) becomes '?', and every other byte stays,
// UTF-8 sequences among them. The file keeps its line count whatever the name.
TEST(WriteConvertedEulumdat, NameOnLine11StaysOneLine) {
  struct Row {
    std::string name;
    std::string line11;
  };
  const Row rows[] = {
      {"lamp.ies    ", " [ORIGINAL FILE]lamp.ies    "},
      {"n\nl.ies     ", " [ORIGINAL FILE]n?l.ies     "},
      {"n\rl.ies     ", " [ORIGINAL FILE]n?l.ies     "},
      {"a\r\nb.ies   ", " [ORIGINAL FILE]a??b.ies   "},
      {"tab\there.ies", " [ORIGINAL FILE]tab?here.ies"},
      {"del\x7f.ies   ", " [ORIGINAL FILE]del?.ies   "},
      {"\x01\x1f.ies    ", " [ORIGINAL FILE]??.ies    "},
      {std::string("nul\0.ies    ", 12), " [ORIGINAL FILE]nul?.ies    "},
      {"\xce\xa9mega\xe7\x81\xaf.ies", " [ORIGINAL FILE]\xce\xa9mega\xe7\x81\xaf.ies"},
      {"\x80\xff~ .ies    ", " [ORIGINAL FILE]\x80\xff~ .ies    "},
  };
  const ies::IesPhotometry p = uniform_photometry(1, 1000, {0, 90}, {0}, 100);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line11);
    testing_support::MemorySink sink;
    ies::write_converted_eulumdat(sink, ies::prepare_conversion(p), row.name);
    ASSERT_EQ(sink.records.size(), 42u + 36u + 2u + 1u * 2u);
    EXPECT_EQ(sink.records[10], row.line11);
    for (const std::string& record : sink.records) {
      EXPECT_EQ(record.find_first_of(std::string("\r\n\x1a", 3)), std::string::npos);
    }
  }
}

}  // namespace
