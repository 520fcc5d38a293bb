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
#include "report/bug_rating.h"
#include "report/number_text.h"
#include "report/text_report.h"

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

// A coordinate or length of the drawing: two decimals, rounded from the
// exact value of the double, never "-0.00".
void append_coordinate(std::string& out, double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  if (result.ec != std::errc()) text = "0";
  out += text == "-0.00" ? "0.00" : text;
}

std::string fixed(double value, int decimals) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

// An element of the document, written attribute by attribute; values are
// markup already (escaped where they come from a file).
class Element {
 public:
  explicit Element(std::string_view name) : name_(name) {
    text_ += '<';
    text_ += name;
  }
  Element& set(std::string_view attribute, std::string_view value) {
    text_ += ' ';
    text_ += attribute;
    text_ += "=\"";
    text_ += value;
    text_ += '"';
    return *this;
  }
  Element& at(std::string_view attribute, double coordinate) {
    text_ += ' ';
    text_ += attribute;
    text_ += "=\"";
    append_coordinate(text_, coordinate);
    text_ += '"';
    return *this;
  }
  // The element without content, or with it, or its start tag alone.
  std::string empty() const { return text_ + "/>\n"; }
  std::string start() const { return text_ + ">\n"; }
  std::string with(std::string_view content) const {
    std::string element = text_;
    element += '>';
    element += content;
    element += "</";
    element += name_;
    element += ">\n";
    return element;
  }

 private:
  std::string_view name_;
  std::string text_;
};

struct Point {
  double x;
  double y;
};

// The direction of a gamma angle.
struct Direction {
  double sine;
  double cosine;
};
Direction direction_of(double gamma) {
  return {std::sin(gamma * degree), std::cos(gamma * degree)};
}

// Where an intensity drawn at `r` (drawing units) from the centre in the
// direction of a gamma angle lies: gamma 0 straight down (the drawing's y
// grows downward), on the right half (x grows with sin gamma) or the left.
Point at(double r, Direction direction, bool right) {
  const double sideways = r * direction.sine;
  return {right ? centre_x + sideways : centre_x - sideways, centre_y + r * direction.cosine};
}

Point at(double r, double gamma, bool right) { return at(r, direction_of(gamma), right); }

// A centred line of text: escaped, and squeezed to the room between the
// margins where an estimate of its width (0.56 em a character) exceeds it.
std::string text_line(std::string_view id, std::u32string_view text, double y, double size,
                      std::string_view colour, bool bold = false) {
  Element element("text");
  element.set("id", id).at("x", centre_x).at("y", y).set("font-size", report::shortest(size));
  element.set("text-anchor", "middle").set("fill", colour);
  if (bold) element.set("font-weight", "bold");
  const double room = width - 2.0 * text_margin;
  if (static_cast<double>(text.size()) * 0.56 * size > room) {
    element.at("textLength", room).set("lengthAdjust", "spacingAndGlyphs");
  }
  return element.with(xml_escaped(text));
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
  std::string name = "C";
  name += report::shortest(c);
  name += "-C";
  name += report::shortest(c + 180.0);
  return name;
}

// The closed path of a curve: the right half from the first gamma angle to the
// last, then the left half back. Values below 0 are drawn at the centre, and
// values above the scale (only where the scale falls back to 1) on its edge.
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
  // Without any gamma angle, a path that is only its start, at the centre.
  if (data.empty()) vertex(0.0, direction_of(0.0), true);
  return data + " Z";
}

// A curve's line: its colour and dashes (round dots for the plane of the
// largest intensity).
Element& stroke(Element& element, const CurveStyle& style) {
  element.set("stroke", style.colour).set("stroke-width", "2");
  if (!style.dashes.empty()) element.set("stroke-dasharray", style.dashes);
  if (style.id == peak_style.id) element.set("stroke-linecap", "round");
  return element;
}

std::string curve_element(const Curve& curve, const std::vector<Direction>& gamma,
                          double scale_largest) {
  Element path("path");
  path.set("id", curve.style.id).set("fill", "none");
  stroke(path, curve.style).set("stroke-linejoin", "round");
  path.set("d", path_data(curve, gamma, scale_largest));
  return path.with(Element("title").with(plane_pair_name(curve.c)));
}

std::string grid(const PolarScale& scale, std::string_view unit) {
  std::string text = "<g id=\"grid\" fill=\"none\">\n";
  // Radial lines every 15 degrees: each diameter is two of them.
  for (int g = 0; g < 180; g += 15) {
    const Point from = at(radius, g, true);
    const Point to = at(radius, 180.0 - g, false);
    const bool axis = g % 90 == 0;
    text += Element("line")
                .at("x1", from.x)
                .at("y1", from.y)
                .at("x2", to.x)
                .at("y2", to.y)
                .set("stroke", axis ? "#9a9a9a" : "#d4d4d4")
                .set("stroke-width", axis ? "0.9" : "0.7")
                .empty();
  }
  for (double value : scale.circles) {
    const bool outer = value == scale.largest();
    text += Element("circle")
                .set("class", "scale-circle")
                .at("cx", centre_x)
                .at("cy", centre_y)
                .at("r", value / scale.largest() * radius)
                .set("stroke", outer ? "#7a7a7a" : "#c4c4c4")
                .set("stroke-width", outer ? "1.1" : "0.8")
                .empty();
  }
  text += "</g>\n";

  // The values along the radial line to gamma 180, each just inside its
  // circle; the unit beside the largest.
  text += "<g id=\"scale\" font-size=\"10\" fill=\"#4a4a4a\">\n";
  for (double value : scale.circles) {
    const double r = value / scale.largest() * radius;
    std::string label = fixed(value, scale.decimals);
    if (value == scale.largest()) {
      std::string unit_span = Element("tspan").set("class", "unit").set("dx", "4").with(unit);
      unit_span.pop_back();  // the line end, inside the text element
      label += unit_span;
    }
    text += Element("text")
                .set("class", "scale-value")
                .at("x", centre_x + 4.0)
                .at("y", centre_y - r + 11.0)
                .with(label);
  }
  text += "</g>\n";

  // Gamma every 30 degrees on both halves; 0 and 180 once, on the axis.
  text += "<g id=\"gamma-labels\" font-size=\"11\" fill=\"#333333\" text-anchor=\"middle\">\n";
  for (int g = 0; g <= 180; g += 30) {
    for (bool right : {true, false}) {
      if (!right && (g == 0 || g == 180)) continue;
      const Point p = at(radius + gamma_label_gap, g, right);
      text += Element("text").at("x", p.x).at("y", p.y + 4.0).with(std::to_string(g) + "\xC2\xB0");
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
    Element line("line");
    line.at("x1", x).at("y1", legend_y - 4.0).at("x2", line_end).at("y2", legend_y - 4.0);
    text += stroke(line, curve.style).empty();
    std::string name = plane_pair_name(curve.c);
    if (curve.style.id == peak_style.id) name += " (largest intensity)";
    text += Element("text")
                .set("class", "legend-entry")
                .at("x", line_end + 6.0)
                .at("y", legend_y)
                .with(name);
    x += slot;
  }
  return text + "</g>\n";
}

// The figures as the report states them, in one line: the luminaire flux,
// the LOR (where there is a lamp flux to relate to), the BUG rating and the
// largest intensity with its direction.
std::u32string footer(const report::Figures& r) {
  const std::string_view middle_dot = " \xC2\xB7 ";
  std::string line = "luminaire flux ";
  line += report::flux_text(r, r.flux_lm);
  if (r.lamp_flux_lm || r.per_1000_lm) {
    line += middle_dot;
    line += "LOR ";
    line += report::percent_text(r.lor_percent);
  }
  line += middle_dot;
  line += "BUG ";
  line += r.bug ? report::bug_text(*r.bug) : report::missing_text(r);
  if (r.max_cd) {
    line += middle_dot;
    line += "largest intensity ";
    line += report::largest_intensity_text(r);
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

  std::string view_box = "0 0 ";
  view_box += fixed(width, 0);
  view_box += ' ';
  view_box += fixed(height, 0);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += Element("svg")
             .set("xmlns", "http://www.w3.org/2000/svg")
             .set("version", "1.1")
             .set("width", fixed(width, 0))
             .set("height", fixed(height, 0))
             .set("viewBox", view_box)
             .set("font-family", "sans-serif")
             .start();
  std::string document_title = "Polar intensity diagram: ";
  document_title += xml_escaped(title);
  svg += Element("title").with(document_title);
  svg += Element("rect").set("width", "100%").set("height", "100%").set("fill", "#ffffff").empty();
  svg += text_line("title", shortened(title, title_characters), title_y, 15, "#111111", true);
  svg += text_line("file-name", shortened(file, title_characters), file_name_y, 11, "#444444");
  svg += grid(scale, unit);
  std::vector<Direction> directions;
  for (double gamma : d.gamma) directions.push_back(direction_of(gamma));
  svg += "<g id=\"curves\">\n";
  for (const Curve& curve : curves) svg += curve_element(curve, directions, scale.largest());
  svg += "</g>\n";
  svg += legend(curves);
  svg += text_line("footer", footer(figures), footer_y, 9.5, "#222222");
  return svg + "</svg>\n";
}

}  // namespace plot
