#include "report/photometry_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "eulumdat/layout.h"
#include "eulumdat/reader.h"
#include "ies/conversion.h"
#include "ies/reader.h"
#include "textio/characters.h"
#include "textio/field_format.h"
#include "textio/number_token.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace report {
namespace {

// No more intensities than this are held for a report (the largest
// goniophotometer grids, 3601 x 1801, hold 6.5 million).
constexpr std::int64_t max_grid_values = 20'000'000;
constexpr std::string_view oversized_grid_message =
    "intensity grid of more than 20000000 values: not reported";

// Where EULUMDAT lines 22 and 23 stand among the head texts (lines 8 to 25),
// and 26c in a lamp set.
constexpr std::size_t dff_text = 22 - 8;
constexpr std::size_t lorl_text = 23 - 8;
constexpr std::size_t lamp_flux_text = 2;

// A text in memory as the one record of a free-form read.
class OneRecord final : public textio::RecordSource {
 public:
  explicit OneRecord(std::string_view text) : text_(text) {}
  bool next_record(std::string_view& record) override {
    if (taken_) return false;
    taken_ = true;
    record = text_;
    return true;
  }
  [[noreturn]] void fail(textio::IoCondition condition) override {
    throw textio::IoFailure{condition, 0, {}};
  }

 private:
  std::string_view text_;
  bool taken_ = false;
};

// The number a text line of the head holds, read by the number rules of the
// file's number lines; empty where it holds none.
std::optional<double> number_in_text(std::string_view text) {
  OneRecord source(text);
  double value = std::numeric_limits<double>::quiet_NaN();
  try {
    textio::FreeFormRead(source, {true}).read(value);
  } catch (const textio::IoFailure&) {
    return std::nullopt;
  }
  if (std::isnan(value)) return std::nullopt;
  return value;
}

PlaneSymmetry plane_symmetry_of(int indicator) {
  switch (indicator) {
    case 1:
      return PlaneSymmetry::rotational;
    case 2:
      return PlaneSymmetry::about_c0_c180;
    case 3:
      return PlaneSymmetry::about_c90_c270;
    case 4:
      return PlaneSymmetry::quadrants;
    default:
      return PlaneSymmetry::none;
  }
}

void check_grid_size(std::int64_t planes, std::int64_t gammas) {
  if (planes > 0 && gammas > 0 && planes > max_grid_values / gammas) {
    textio::refuse_run(oversized_grid_message);
  }
}

Distribution eulumdat_distribution(textio::RecordSource& source) {
  const eulumdat::EulumdatFile file = eulumdat::read_eulumdat_file(source);
  const eulumdat::EulumdatRecord& record = file.record;
  Distribution d;
  d.kind = FileKind::eulumdat;
  d.symmetry = record.symmetry_indicator;
  d.plane_symmetry = plane_symmetry_of(record.symmetry_indicator);
  d.c_angles = record.c_angles;
  const std::int64_t mc = static_cast<std::int64_t>(record.c_angles.size());
  const std::int64_t planes =
      eulumdat::stored_plane_count(record.symmetry_indicator, record.c_plane_count).value_or(0);
  const std::int64_t ng = static_cast<std::int64_t>(record.gamma_angles.size());
  check_grid_size(planes, ng);
  // The stored planes of symmetry 3 run from the C-angle at index 3 Mc / 4
  // (270) over C0 to C90; the others start at the first C-angle.
  const std::int64_t first = record.symmetry_indicator == 3 ? 3 * mc / 4 : 0;
  for (std::int64_t k = 0; k < planes; ++k) {
    d.stored_c.push_back(mc > 0 ? record.c_angles[static_cast<std::size_t>((first + k) % mc)]
                                : 0.0);
  }

  if (file.lamp_set_texts.size() > lamp_flux_text) {
    const std::optional<double> flux = number_in_text(file.lamp_set_texts[lamp_flux_text]);
    if (flux && *flux > 0.0) d.lamp_flux_lm = flux;
  }
  d.per_1000_lm = !d.lamp_flux_lm;
  if (d.per_1000_lm) {
    d.notes.push_back("no lamp flux in the file (line 26c): figures per 1000 lm of lamp flux");
  }
  const double factor = d.lamp_flux_lm ? *d.lamp_flux_lm / 1000.0 : 1.0;
  d.cd_per_klm_factor = 1.0 / factor;
  d.grid.gamma = record.gamma_angles;
  for (std::int64_t k = 0; k < planes; ++k) {
    std::vector<double> row;
    for (std::int64_t i = 0; i < ng; ++i) {
      row.push_back(file.intensities[static_cast<std::size_t>(k * ng + i)] * factor);
    }
    d.grid.rows.push_back(std::move(row));
  }
  if (file.head_texts.size() > lorl_text) {
    d.stated_dff = number_in_text(file.head_texts[dff_text]);
    d.stated_lorl = number_in_text(file.head_texts[lorl_text]);
  }
  return d;
}

Distribution ies_distribution(textio::RecordSource& source) {
  const ies::IesPhotometry p = ies::read_ies_photometry(source);
  if (p.photometric_type != 1) textio::refuse_run(" IES file should be type C photometry");
  const std::int64_t nh = p.horizontal_angle_count;
  const std::int64_t nv = p.vertical_angle_count;
  check_grid_size(nh, nv);
  Distribution d;
  d.kind = FileKind::ies;
  for (std::int64_t j = 1; j <= nh; ++j) d.c_angles.push_back(p.horizontal_angle(j));
  const double first = d.c_angles.front();
  const double last = d.c_angles.back();
  if (nh == 1) {
    d.symmetry = 1;
  } else if (first == 0.0 && last == 90.0) {
    d.symmetry = 4;
  } else if (first == 0.0 && last == 180.0) {
    d.symmetry = 2;
  } else if (first == 90.0 && last == 270.0) {
    d.symmetry = 3;
  }
  d.plane_symmetry = plane_symmetry_of(d.symmetry);
  d.stored_c = d.c_angles;

  const double factor = p.candela_multiplier * p.ballast_factor;
  for (std::int64_t i = 1; i <= nv; ++i) d.grid.gamma.push_back(p.vertical_angle(i));
  for (std::int64_t j = 1; j <= nh; ++j) {
    std::vector<double> row;
    for (std::int64_t i = 1; i <= nv; ++i) row.push_back(p.candela(j, i) * factor);
    d.grid.rows.push_back(std::move(row));
  }
  if (p.lumens_per_lamp > 0.0) {
    d.lamp_flux_lm = p.number_of_lamps * p.lumens_per_lamp;
    if (*d.lamp_flux_lm > 0.0) d.cd_per_klm_factor = 1000.0 / *d.lamp_flux_lm;
  } else {
    d.notes.push_back("absolute photometry: no lamp flux, so no light output ratio");
  }
  return d;
}

// A line of numbers only: every token between blanks, tabs and commas is a
// number token. Free text that starts with digits ("9701SG", "1 x HIT 60W")
// is not.
bool is_numeric_line(std::string_view record) {
  bool any = false;
  std::size_t pos = 0;
  while (pos < record.size()) {
    const std::size_t end = std::min(record.find_first_of(" \t,", pos), record.size());
    if (end > pos) {
      if (textio::scan_number_token(record.substr(pos, end - pos)).failure) return false;
      any = true;
    }
    pos = end + 1;
  }
  return any;
}

// The shortest text that reads back as the same double.
std::string shortest(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// One decimal, rounded from the exact value (ties to even).
std::string one_decimal(double value) {
  return std::string(textio::trim(textio::format_fixed_point(value, 24, 1)));
}

void note_disagreement(std::vector<std::string>& notes, std::string_view name,
                       std::optional<double> stated, std::optional<double> computed) {
  if (stated && computed && std::abs(*stated - *computed) > 1.0) {
    notes.push_back(std::string(name) + " in the file " + one_decimal(*stated) + " %, computed " +
                    one_decimal(*computed) + " %");
  }
}

std::string_view symmetry_text(int indicator) {
  switch (indicator) {
    case 0:
      return "no symmetry";
    case 1:
      return "symmetric about the vertical axis";
    case 2:
      return "symmetric to the C0-C180 plane";
    case 3:
      return "symmetric to the C90-C270 plane";
    case 4:
      return "symmetric to the C0-C180 and C90-C270 planes";
    default:
      return "not allowed";
  }
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Control characters, and bytes outside ASCII taken as Latin-1.
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_number(std::optional<double> value) {
  return value && std::isfinite(*value) ? shortest(*value) : "null";
}

}  // namespace

std::optional<FileKind> kind_of_file(textio::RecordSource& source) {
  std::string_view record;
  if (!source.next_record(record)) return std::nullopt;
  while (source.next_record(record)) {
    if (ies::is_tilt_line(record)) return FileKind::ies;
    if (is_numeric_line(record)) return FileKind::eulumdat;
  }
  return std::nullopt;
}

int uplight_rating(double ul_lm, double uh_lm) {
  const double upward = std::max(ul_lm, uh_lm);
  if (ul_lm == 0.0 && uh_lm == 0.0) return 0;
  constexpr std::array<double, 4> limits{10.0, 50.0, 500.0, 1000.0};
  for (std::size_t k = 0; k < limits.size(); ++k) {
    if (upward <= limits[k]) return static_cast<int>(k) + 1;
  }
  return 5;
}

PhotometryReport compute_report(const Distribution& d) {
  PhotometryReport r;
  r.kind = d.kind;
  r.symmetry = d.symmetry;
  r.c_planes = static_cast<std::int64_t>(d.c_angles.size());
  r.gamma_angles = static_cast<std::int64_t>(d.grid.gamma.size());
  if (!d.c_angles.empty()) {
    r.c_first = d.c_angles.front();
    r.c_last = d.c_angles.back();
  }
  r.notes = d.notes;
  if (d.grid.gamma.empty()) {
    r.notes.push_back("no gamma angles: nothing measured");
    return r;
  }
  r.gamma_first = d.grid.gamma.front();
  r.gamma_last = d.grid.gamma.back();

  const std::vector<CirclePlane> circle = whole_circle(d.stored_c, d.plane_symmetry);
  const auto covers = [&](double from, double to) {
    return !circle.empty() && r.gamma_first <= from && r.gamma_last >= to;
  };
  const auto zone = [&](double from, double to) -> std::optional<double> {
    if (!covers(from, to)) return std::nullopt;
    return zone_flux(d.grid, circle, from, to);
  };
  r.downward_lm = zone(0.0, 90.0);
  r.upward_lm = zone(90.0, 180.0);
  r.ul_lm = zone(90.0, 100.0);
  r.uh_lm = zone(100.0, 180.0);
  if (covers(0.0, 180.0)) {
    r.flux_lm = *r.downward_lm + *r.upward_lm;
    r.uplight_rating = uplight_rating(*r.ul_lm, *r.uh_lm);
  }
  if (r.gamma_first > 0.0) {
    r.notes.push_back("downward light not measured: gamma angles start at " +
                      shortest(r.gamma_first));
  } else if (r.gamma_last < 90.0) {
    r.notes.push_back("downward light not measured: gamma angles end at " + shortest(r.gamma_last));
  }
  if (r.gamma_last < 180.0) {
    r.notes.push_back("upward light not measured: gamma angles end at " + shortest(r.gamma_last));
  }

  r.lamp_flux_lm = d.lamp_flux_lm;
  r.per_1000_lm = d.per_1000_lm;
  const std::optional<double> basis =
      d.per_1000_lm ? std::optional<double>(1000.0) : d.lamp_flux_lm;
  if (basis && *basis > 0.0) {
    const auto percent = [&](std::optional<double> lm) -> std::optional<double> {
      if (!lm) return std::nullopt;
      return *lm / *basis * 100.0;
    };
    r.lor_percent = percent(r.flux_lm);
    r.dlor_percent = percent(r.downward_lm);
    r.ulor_percent = percent(r.upward_lm);
  }
  if (r.lor_percent && *r.lor_percent > 102.0) {
    r.notes.push_back("LOR " + one_decimal(*r.lor_percent) +
                      " % exceeds 102 %: the intensities do not fit the stated lamp flux "
                      "(a wrong multiplier or lamp flux)");
  }
  if (d.kind == FileKind::eulumdat) {
    std::optional<double> dff;
    if (r.flux_lm && *r.flux_lm > 0.0) dff = *r.downward_lm / *r.flux_lm * 100.0;
    note_disagreement(r.notes, "DFF (line 22)", d.stated_dff, dff);
    note_disagreement(r.notes, "LORL (line 23)", d.stated_lorl, r.lor_percent);
  }

  for (std::size_t k = 0; k < d.grid.rows.size(); ++k) {
    for (std::size_t i = 0; i < d.grid.rows[k].size(); ++i) {
      const double value = d.grid.rows[k][i];
      if (!r.max_cd || value > *r.max_cd) {
        r.max_cd = value;
        r.max_c = k < d.stored_c.size() ? d.stored_c[k] : 0.0;
        r.max_gamma = d.grid.gamma[i];
      }
    }
  }
  if (r.max_cd && d.cd_per_klm_factor > 0.0) r.max_cd_per_klm = *r.max_cd * d.cd_per_klm_factor;
  return r;
}

PhotometryReport report_on_file(std::string_view file) {
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, file);
  const std::optional<FileKind> kind = kind_of_file(input);
  if (!kind) textio::refuse_run(neither_kind_message);
  input.rewind();
  const Distribution distribution =
      *kind == FileKind::eulumdat ? eulumdat_distribution(input) : ies_distribution(input);
  textio::close_text_unit(textio::input_unit);
  return compute_report(distribution);
}

std::vector<std::string> report_lines(std::string_view file, const PhotometryReport& r) {
  const std::string lm = r.per_1000_lm ? " lm per 1000 lm of lamp flux" : " lm";
  const auto flux = [&](std::optional<double> value) {
    return value ? one_decimal(*value) + lm : std::string("not measured");
  };
  const auto share = [&](std::optional<double> value) {
    if (!value || !r.flux_lm || *r.flux_lm <= 0.0) return flux(value);
    return flux(value) + ", " + one_decimal(*value / *r.flux_lm * 100.0) +
           " % of the luminaire flux";
  };
  const auto percent = [](std::optional<double> value) {
    return value ? one_decimal(*value) + " %" : std::string("not measured");
  };
  std::vector<std::string> lines;
  lines.push_back("file: " + std::string(file));
  if (r.kind == FileKind::eulumdat) {
    lines.push_back("kind: EULUMDAT, symmetry indicator " + std::to_string(r.symmetry) + " (" +
                    std::string(symmetry_text(r.symmetry)) + ")");
  } else {
    lines.push_back("kind: IES, horizontal angles " + shortest(r.c_first) + " to " +
                    shortest(r.c_last) + " (" + std::string(symmetry_text(r.symmetry)) + ")");
  }
  lines.push_back("C-planes: " + std::to_string(r.c_planes) +
                  (r.c_planes > 0 ? ", from " + shortest(r.c_first) + " to " + shortest(r.c_last)
                                  : std::string()));
  lines.push_back("gamma angles: " + std::to_string(r.gamma_angles) +
                  (r.gamma_angles > 0
                       ? ", from " + shortest(r.gamma_first) + " to " + shortest(r.gamma_last) +
                             (r.gamma_last >= 180.0 ? ", reaching 180" : ", not reaching 180")
                       : std::string()));
  lines.push_back("luminaire flux: " + flux(r.flux_lm));
  lines.push_back("downward flux (gamma 0-90): " + share(r.downward_lm));
  lines.push_back("upward flux (gamma 90-180): " + share(r.upward_lm));
  lines.push_back("UL (gamma 90-100): " + flux(r.ul_lm));
  lines.push_back("UH (gamma 100-180): " + flux(r.uh_lm));
  lines.push_back("uplight rating: " + (r.uplight_rating ? "U" + std::to_string(*r.uplight_rating)
                                                         : std::string("not measured")));
  if (r.lamp_flux_lm) {
    lines.push_back("lamp flux: " + one_decimal(*r.lamp_flux_lm) + " lm");
  } else {
    lines.push_back(r.per_1000_lm ? "lamp flux: not stated (figures per 1000 lm)"
                                  : "lamp flux: none (absolute photometry)");
  }
  if (r.lamp_flux_lm || r.per_1000_lm) {
    lines.push_back("LOR: " + percent(r.lor_percent));
    lines.push_back("DLOR: " + percent(r.dlor_percent));
    lines.push_back("ULOR: " + percent(r.ulor_percent));
  }
  if (r.max_cd) {
    std::string line = "largest intensity: " + one_decimal(*r.max_cd) +
                       (r.per_1000_lm ? " cd per 1000 lm of lamp flux" : " cd");
    if (r.max_cd_per_klm && !r.per_1000_lm)
      line += " (" + one_decimal(*r.max_cd_per_klm) + " cd/klm)";
    line += " at C " + shortest(*r.max_c) + ", gamma " + shortest(*r.max_gamma);
    lines.push_back(line);
  }
  for (const std::string& note : r.notes) lines.push_back("note: " + note);
  return lines;
}

std::vector<std::string> error_lines(std::string_view file, std::string_view error) {
  return {"file: " + std::string(file), "error: " + std::string(error)};
}

std::string json_object(std::string_view file, const PhotometryReport* r, std::string_view error) {
  const auto member = [](std::string_view name, const std::string& value) {
    std::string text = "\"";
    text += name;
    text += "\": ";
    text += value;
    return text;
  };
  const auto integer = [](std::int64_t value) { return std::to_string(value); };
  std::vector<std::string> members;
  members.push_back(member("file", json_string(file)));
  if (r != nullptr) {
    members.push_back(member("kind", r->kind == FileKind::eulumdat ? "\"eulumdat\"" : "\"ies\""));
    members.push_back(member("symmetry", integer(r->symmetry)));
    members.push_back(member("c_planes", integer(r->c_planes)));
    members.push_back(member("gamma_angles", integer(r->gamma_angles)));
    const bool any_gamma = r->gamma_angles > 0;
    members.push_back(member(
        "gamma_first", json_number(any_gamma ? std::optional(r->gamma_first) : std::nullopt)));
    members.push_back(
        member("gamma_last", json_number(any_gamma ? std::optional(r->gamma_last) : std::nullopt)));
    members.push_back(member("flux_lm", json_number(r->flux_lm)));
    members.push_back(member("downward_lm", json_number(r->downward_lm)));
    members.push_back(member("upward_lm", json_number(r->upward_lm)));
    members.push_back(member("ul_lm", json_number(r->ul_lm)));
    members.push_back(member("uh_lm", json_number(r->uh_lm)));
    members.push_back(member("uplight_rating", r->uplight_rating
                                                   ? "\"U" + integer(*r->uplight_rating) + "\""
                                                   : std::string("null")));
    members.push_back(member("lamp_flux_lm", json_number(r->lamp_flux_lm)));
    members.push_back(member("lor_percent", json_number(r->lor_percent)));
    members.push_back(member("dlor_percent", json_number(r->dlor_percent)));
    members.push_back(member("ulor_percent", json_number(r->ulor_percent)));
    members.push_back(member("max_cd", json_number(r->max_cd)));
    members.push_back(member("max_c", json_number(r->max_c)));
    members.push_back(member("max_gamma", json_number(r->max_gamma)));
    std::string notes = "[";
    for (std::size_t k = 0; k < r->notes.size(); ++k) {
      notes += (k > 0 ? ", " : "") + json_string(r->notes[k]);
    }
    members.push_back(member("notes", notes + "]"));
    members.push_back(member("error", "null"));
  } else {
    for (std::string_view name :
         {"kind", "symmetry", "c_planes", "gamma_angles", "gamma_first", "gamma_last", "flux_lm",
          "downward_lm", "upward_lm", "ul_lm", "uh_lm", "uplight_rating", "lamp_flux_lm",
          "lor_percent", "dlor_percent", "ulor_percent", "max_cd", "max_c", "max_gamma"}) {
      members.push_back(member(name, "null"));
    }
    members.push_back(member("notes", "[]"));
    members.push_back(member("error", json_string(error)));
  }
  std::string object = "{";
  for (std::size_t k = 0; k < members.size(); ++k) object += (k > 0 ? ", " : "") + members[k];
  return object + "}";
}

}  // namespace report
