// The pure parts of the polar diagram: its scale and its texts. The drawing
// itself is read back as XML by plot_svg_test.py.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/polar_scale.h"
#include "plot/svg_text.h"

namespace {

// The largest circle is the first of 1, 2, 2.5, 5 x 10^k at or above the
// largest intensity; the circles are equal round steps up to it.
TEST(PolarScale, RoundValuesForATableOfMaxima) {
  struct Row {
    double largest;
    std::vector<double> circles;
    int decimals;
  };
  const Row rows[] = {
      {1.0, {0.2, 0.4, 0.6, 0.8, 1.0}, 1},
      {0.9, {0.2, 0.4, 0.6, 0.8, 1.0}, 1},
      {1.0001, {0.5, 1.0, 1.5, 2.0}, 1},
      {2.4, {0.5, 1.0, 1.5, 2.0, 2.5}, 1},
      {2.6, {1, 2, 3, 4, 5}, 0},
      {101.0, {50, 100, 150, 200}, 0},
      {200.0, {50, 100, 150, 200}, 0},
      {200.5, {50, 100, 150, 200, 250}, 0},
      {250.0, {50, 100, 150, 200, 250}, 0},
      {300.0, {100, 200, 300, 400, 500}, 0},
      {500.0, {100, 200, 300, 400, 500}, 0},
      {999.0, {200, 400, 600, 800, 1000}, 0},
      {1000.0, {200, 400, 600, 800, 1000}, 0},
      {1000.5, {500, 1000, 1500, 2000}, 0},
      {12345.0, {5000, 10000, 15000, 20000}, 0},
      {181.9, {50, 100, 150, 200}, 0},
      {0.003, {0.001, 0.002, 0.003, 0.004, 0.005}, 3},
      {0.07, {0.02, 0.04, 0.06, 0.08, 0.1}, 2},
      {4.2e6, {1e6, 2e6, 3e6, 4e6, 5e6}, 0},
      // Nothing to draw: the scale up to 1.
      {0.0, {0.2, 0.4, 0.6, 0.8, 1.0}, 1},
      {-5.0, {0.2, 0.4, 0.6, 0.8, 1.0}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.largest);
    const plot::PolarScale scale = plot::polar_scale(row.largest);
    EXPECT_EQ(scale.circles, row.circles);
    EXPECT_EQ(scale.decimals, row.decimals);
  }
}

// UTF-8 passes; other bytes are Windows-1252; what XML forbids is replaced;
// the markup characters are references.
TEST(SvgText, BytesOfAFileBecomeEscapedUtf8) {
  struct Row {
    std::string bytes;
    std::string xml;
  };
  const Row rows[] = {
      {"Road <A&B> \"42\"", "Road &lt;A&amp;B&gt; &quot;42&quot;"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA1"},
      {"Stra\xDF"
       "e",
       "Stra\xC3\x9F"
       "e"},
      {"\x80 \x99 \x81", "\xE2\x82\xAC \xE2\x84\xA2 \xEF\xBF\xBD"},
      // A cut sequence, an overlong one, a surrogate: each byte on its own.
      {"\xC3", "\xC3\x83"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      // Controls and the two non-characters XML excludes.
      {std::string("a\tb\x01\x7F") + '\0', "a b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(plot::xml_text(row.bytes), row.xml);
  }
}

TEST(SvgText, ShortenedCountsCharactersNotBytes) {
  const std::u32string text = plot::characters_of("\xC3\xA9t\xC3\xA9 lamp");
  EXPECT_EQ(plot::shortened(text, 8), text);
  EXPECT_EQ(plot::xml_escaped(plot::shortened(text, 4)), "\xC3\xA9t\xC3\xA9\xE2\x80\xA6");
}

}  // namespace
