#include "plot/polar_diagram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "plot/polar_scale.h"
#include "plot/svg_text.h"
#include "report/number_text.h"

namespace plot {
namespace {

using photometry::LightDistribution;

// The drawing, 600 x 640:
//
//   +------------------------------------------------+    0
//   |                 luminaire name                 |   28  title
//   |                   file name                    |   46
//   |                      180°                      |
//   |        150°     .-----------.     150°         |
//   |      120°     /   scale |    \      120°       |
//   |     90° -----(----------+-----)----- 90°       |  316  centre, radius 216
//   |      60°      \           /      60°           |
//   |        30°     '---------'     30°             |
//   |                       0°                       |
//   |   ---- C0-C180   - - C90-C270   .... C45-C225  |  582  legend
//   |   flux · LOR · BUG · largest intensity         |  614  footer
//   +------------------------------------------------+  640
constexpr double width = 600.0;
constexpr double height = 640.0;
constexpr double centre_x = 300.0;
constexpr double centre_y = 316.0;
constexpr double radius = 216.0;
constexpr double title_y = 28.0;
constexpr double file_name_y = 46.0;
constexpr double legend_y = 582.0;
constexpr double footer_y = 614.0;
constexpr double gamma_label_gap = 14.0;  // beyond the largest circle
constexpr double text_margin = 20.0;      // left and right of every text line
// The most characters a title keeps; longer ones are cut with an ellipsis.
constexpr std::size_t title_characters = 80;

constexpr double degree = std::numbers::pi / 180.0;

struct CurveStyle {
  std::string_view id;
  std::string_view colour;
  std::string_view dashes;  // empty for a solid line
};
// Two colours apart in lightness as well as hue, so that they stay apart in
// greyscale; the line styles tell them apart too.
constexpr CurveStyle c0_style{"curve-c0-c180", "#1b3a8c", ""};
constexpr CurveStyle c90_style{"curve-c90-c270", "#e0851b", "9 5"};
constexpr CurveStyle peak_style{"curve-peak-plane", "#2e8540", "0.5 5"};

// A coordinate or length of the drawing: two decimals, exact from the double.
void append_coordinate(std::string& out, double value) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  if (result.ec != std::errc()) text = "0";
  out += text == "-0.00" ? "0.00" : text;
}

std::string coordinate(double value) {
  std::string text;
  append_coordinate(text, value);
  return text;
}

std::string fixed(double value, int decimals) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

// Where an intensity drawn at `r` (drawing units) and gamma lies: on the right
// half (x grows with sin gamma) or the left.
struct Point {
  double x;
  double y;
};
// The direction of a gamma angle.
struct Direction {
  double sine;
  double cosine;
};
Direction direction_of(double gamma) { return {std::sin(gamma * degree), std::cos(gamma * degree)}; }

Point at(double r, Direction direction, bool right) {
  const double sideways = r * direction.sine;
  return {right ? centre_x + sideways : centre_x - sideways, centre_y + r * direction.cosine};
}

Point at(double r, double gamma, bool right) { return at(r, direction_of(gamma), right); }

// A text line of the drawing: escaped, and squeezed to the room between the
// margins where an estimate of its width (0.56 em a character) exceeds it.
std::string text_line(std::u32string_view text, double x, double y, double size,
                      std::string_view attributes) {
  std::string element = "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) +
                        "\" font-size=\"" + report::shortest(size) + "\"";
  if (!attributes.empty()) element += " " + std::string(attributes);
  const double room = width - 2.0 * text_margin;
  if (static_cast<double>(text.size()) * 0.56 * size > room) {
    element += " textLength=\"" + coordinate(room) + "\" lengthAdjust=\"spacingAndGlyphs\"";
  }
  return element + ">" + xml_escaped(text) + "</text>\n";
}

// One curve: a plane on the right half and its opposite on the left, as
// values in the diagram's unit at each gamma angle of the distribution.
struct Curve {
  CurveStyle style;
  double c = 0.0;
  std::vector<double> right;
  std::vector<double> left;
};

Curve curve_of(const LightDistribution& d, double c, double unit_factor, CurveStyle style) {
  Curve curve{style, c, {}, {}};
  for (double gamma : d.gamma) {
    curve.right.push_back(photometry::intensity_at(d, c, gamma) * unit_factor);
    curve.left.push_back(photometry::intensity_at(d, c + 180.0, gamma) * unit_factor);
  }
  return curve;
}

double largest_of(const Curve& curve) {
  double largest = 0.0;
  for (const auto* values : {&curve.right, &curve.left}) {
    for (double value : *values) {
      if (std::isfinite(value)) largest = std::max(largest, value);
    }
  }
  return largest;
}

// The plane of the largest intensity, where the distribution is not
// rotationally symmetric and neither C0-C180 nor C90-C270 reaches that
// intensity: its C-angle in [0, 180).
std::optional<double> peak_plane(const LightDistribution& d, const std::vector<Curve>& drawn,
                                 double unit_factor) {
  if (d.symmetry == photometry::PlaneSymmetry::rotational) return std::nullopt;
  const std::optional<photometry::PeakIntensity> peak = photometry::peak_intensity(d);
  if (!peak || !std::isfinite(peak->cd) || !std::isfinite(peak->c)) return std::nullopt;
  for (const Curve& curve : drawn) {
    if (largest_of(curve) >= peak->cd * unit_factor) return std::nullopt;
  }
  const double c = peak->c - 180.0 * std::floor(peak->c / 180.0);
  if (c == 0.0 || c == 90.0 || c >= 180.0) return std::nullopt;
  return c;
}

std::string plane_pair_name(double c) {
  return "C" + report::shortest(c) + "-C" + report::shortest(c + 180.0);
}

// The closed path of a curve: the right half from the first gamma angle to the
// last, then the left half back. Values below 0 are drawn at the centre.
std::string path_data(const Curve& curve, const std::vector<Direction>& gamma,
                      double scale_largest) {
  const auto r = [&](double value) {
    if (!std::isfinite(value) || value <= 0.0) return 0.0;
    return std::min(value / scale_largest, 1.0) * radius;
  };
  std::string data;
  data.reserve(gamma.size() * 2 * 16 + 4);
  const auto vertex = [&](double value, Direction direction, bool right) {
    const Point p = at(r(value), direction, right);
    data += data.empty() ? "M" : " L";
    append_coordinate(data, p.x);
    data += ',';
    append_coordinate(data, p.y);
  };
  for (std::size_t i = 0; i < gamma.size(); ++i) vertex(curve.right[i], gamma[i], true);
  for (std::size_t i = gamma.size(); i-- > 0;) vertex(curve.left[i], gamma[i], false);
  return data + " Z";
}

std::string curve_element(const Curve& curve, const std::vector<Direction>& gamma,
                          double scale_largest) {
  std::string element = "<path id=\"" + std::string(curve.style.id) +
                        "\" fill=\"none\" stroke=\"" + std::string(curve.style.colour) +
                        "\" stroke-width=\"2\" stroke-linejoin=\"round\"";
  if (!curve.style.dashes.empty()) {
    element += " stroke-dasharray=\"" + std::string(curve.style.dashes) + "\"";
    if (curve.style.id == peak_style.id) element += " stroke-linecap=\"round\"";
  }
  return element + " d=\"" + path_data(curve, gamma, scale_largest) + "\"><title>" +
         plane_pair_name(curve.c) + "</title></path>\n";
}

std::string grid(const PolarScale& scale, std::string_view unit) {
  std::string text = "<g id=\"grid\" fill=\"none\">\n";
  // Radial lines every 15 degrees: each diameter is two of them.
  for (int g = 0; g < 180; g += 15) {
    const Point from = at(radius, g, true);
    const Point to = at(radius, 180.0 - g, false);
    const bool axis = g % 90 == 0;
    text += "<line x1=\"" + coordinate(from.x) + "\" y1=\"" + coordinate(from.y) + "\" x2=\"" +
            coordinate(to.x) + "\" y2=\"" + coordinate(to.y) + "\" stroke=\"" +
            (axis ? "#9a9a9a" : "#d4d4d4") + "\" stroke-width=\"" + (axis ? "0.9" : "0.7") +
            "\"/>\n";
  }
  for (double value : scale.circles) {
    const bool outer = value == scale.largest();
    text += "<circle class=\"scale-circle\" cx=\"" + coordinate(centre_x) + "\" cy=\"" +
            coordinate(centre_y) + "\" r=\"" + coordinate(value / scale.largest() * radius) +
            "\" stroke=\"" + (outer ? "#7a7a7a" : "#c4c4c4") + "\" stroke-width=\"" +
            (outer ? "1.1" : "0.8") + "\"/>\n";
  }
  text += "</g>\n";

  // The values along the radial line to gamma 180, each just inside its
  // circle; the unit beside the largest.
  text += "<g id=\"scale\" font-size=\"10\" fill=\"#4a4a4a\">\n";
  for (double value : scale.circles) {
    const double r = value / scale.largest() * radius;
    text += "<text class=\"scale-value\" x=\"" + coordinate(centre_x + 4.0) + "\" y=\"" +
            coordinate(centre_y - r + 11.0) + "\">" + fixed(value, scale.decimals);
    if (value == scale.largest()) {
      text += "<tspan class=\"unit\" dx=\"4\">" + std::string(unit) + "</tspan>";
    }
    text += "</text>\n";
  }
  text += "</g>\n";

  // Gamma every 30 degrees on both halves; 0 and 180 once, on the axis.
  text += "<g id=\"gamma-labels\" font-size=\"11\" fill=\"#333333\" text-anchor=\"middle\">\n";
  for (int g = 0; g <= 180; g += 30) {
    for (bool right : {true, false}) {
      if (!right && (g == 0 || g == 180)) continue;
      const Point p = at(radius + gamma_label_gap, g, right);
      text += "<text x=\"" + coordinate(p.x) + "\" y=\"" + coordinate(p.y + 4.0) + "\">" +
              std::to_string(g) + "\xC2\xB0</text>\n";
    }
  }
  return text + "</g>\n";
}

std::string legend(const std::vector<Curve>& curves) {
  // Slots of 140 (the last has the rest), the two usual ones about the centre.
  const double slot = 140.0;
  double x = curves.size() < 3 ? 170.0 : 40.0;
  std::string text = "<g id=\"legend\" font-size=\"11\" fill=\"#222222\">\n";
  for (const Curve& curve : curves) {
    const double line_end = x + 30.0;
    text += "<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(legend_y - 4.0) + "\" x2=\"" +
            coordinate(line_end) + "\" y2=\"" + coordinate(legend_y - 4.0) + "\" stroke=\"" +
            std::string(curve.style.colour) + "\" stroke-width=\"2\"";
    if (!curve.style.dashes.empty()) {
      text += " stroke-dasharray=\"" + std::string(curve.style.dashes) + "\"";
      if (curve.style.id == peak_style.id) text += " stroke-linecap=\"round\"";
    }
    text += "/>\n<text class=\"legend-entry\" x=\"" + coordinate(line_end + 6.0) + "\" y=\"" +
            coordinate(legend_y) + "\">" + plane_pair_name(curve.c) +
            (curve.style.id == peak_style.id ? " (largest intensity)" : "") + "</text>\n";
    x += slot;
  }
  return text + "</g>\n";
}

// The figures as the report states them, in one line.
std::u32string footer(const report::Figures& r) {
  const std::string middle_dot = " \xC2\xB7 ";
  std::string line = "luminaire flux ";
  if (r.flux_lm) {
    line += report::one_decimal(*r.flux_lm) +
            (r.per_1000_lm ? " lm per 1000 lm of lamp flux" : " lm");
  } else {
    line += "not measured";
  }
  if (r.lamp_flux_lm || r.per_1000_lm) {
    line += middle_dot + "LOR " +
            (r.lor_percent ? report::one_decimal(*r.lor_percent) + " %" : "not measured");
  }
  if (r.max_cd) {
    line += middle_dot + "largest intensity " + report::one_decimal(*r.max_cd) +
            (r.per_1000_lm ? " cd/klm" : " cd");
    if (r.max_cd_per_klm && !r.per_1000_lm) {
      line += " (" + report::one_decimal(*r.max_cd_per_klm) + " cd/klm)";
    }
    line += " at C " + report::shortest(*r.max_c) + ", gamma " + report::shortest(*r.max_gamma);
  }
  return characters_of(line);
}

}  // namespace

std::string polar_diagram(const LightDistribution& d, const report::Figures& figures,
                          std::string_view file_name) {
  // cd/klm where the intensities relate to a lamp flux, cd for absolute
  // photometry (and for relative data whose lamp flux is not above 0).
  const bool per_klm = d.basis == photometry::IntensityBasis::relative && d.cd_per_klm_factor > 0.0;
  const double unit_factor = per_klm ? d.cd_per_klm_factor : 1.0;
  const std::string_view unit = per_klm ? "cd/klm" : "cd";

  std::vector<Curve> curves{curve_of(d, 0.0, unit_factor, c0_style),
                            curve_of(d, 90.0, unit_factor, c90_style)};
  if (const std::optional<double> c = peak_plane(d, curves, unit_factor)) {
    curves.push_back(curve_of(d, *c, unit_factor, peak_style));
  }
  double largest = 0.0;
  for (const Curve& curve : curves) largest = std::max(largest, largest_of(curve));
  const PolarScale scale = polar_scale(largest);

  const std::u32string file = characters_of(file_name);
  const std::u32string luminaire = characters_of(d.texts.luminaire);
  const std::u32string title = luminaire.empty() ? file : luminaire;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + fixed(width, 0) +
         "\" height=\"" + fixed(height, 0) + "\" viewBox=\"0 0 " + fixed(width, 0) + " " +
         fixed(height, 0) + "\" font-family=\"sans-serif\">\n";
  svg += "<title>Polar intensity diagram: " + xml_escaped(title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += text_line(shortened(title, title_characters), centre_x, title_y, 15,
                   "id=\"title\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"#111111\"");
  svg += text_line(shortened(file, title_characters), centre_x, file_name_y, 11,
                   "id=\"file-name\" text-anchor=\"middle\" fill=\"#444444\"");
  svg += grid(scale, unit);
  std::vector<Direction> directions;
  for (double gamma : d.gamma) directions.push_back(direction_of(gamma));
  svg += "<g id=\"curves\">\n";
  for (const Curve& curve : curves) svg += curve_element(curve, directions, scale.largest());
  svg += "</g>\n";
  svg += legend(curves);
  svg += text_line(footer(figures), centre_x, footer_y, 10,
                   "id=\"footer\" text-anchor=\"middle\" fill=\"#222222\"");
  return svg + "</svg>\n";
}

}  // namespace plot
