/*
 * Writes a report as one JSON object. json_string escapes text byte by byte and lets through only
 * the well-formed UTF-8 sequences that utf8_sequence_length finds. members_of lists each member's
 * name with its already formatted value in output order, and json_object puts the file name first
 * and wraps the list in braces. A missing report reuses the member names of a default report, so
 * both forms share the same keys.
 */
#include "report/json_report.h"

#include <cmath>
#include <optional>
#include <vector>

#include "report/intensity_classes.h"
#include "report/number_text.h"

namespace report {
namespace {

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no
// surrogate, at most U+10FFFF), or 0 where the bytes there form none.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  // Bytes after the lead are read only after the length check against the text size below; the
  // lead itself is in range because the caller passes at < size.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the byte after the lead
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the last branch
  // together with continuation bytes and bytes above 0xF4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed, so its lead and then each
  // following byte become U+FFFD in turn.
  if (at + length > text.size()) return 0;
  // Only the second byte has the narrowed range; later bytes accept any continuation value.
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string json_string(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    // Computed before the checks but used only in the last two branches; for a quote, a backslash
    // or a control byte it is 1.
    const std::size_t length = utf8_sequence_length(text, at);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else if (length == 0) {
      out += "\\ufffd";  // a byte that is no part of well-formed UTF-8
      ++at;
      continue;
    } else {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    ++at;
  }
  return out + "\"";
}

namespace {

std::string json_number(std::optional<double> value) {
  // NaN and infinity, which JSON cannot hold, become null just like a missing figure.
  return value && std::isfinite(*value) ? shortest(*value) : "null";
}

std::string json_text(std::optional<std::string_view> text) {
  return text ? json_string(*text) : "null";
}

// The items separated by ", " between two brackets. (Appended piece by
// piece: GCC 12 warns falsely, -Wrestrict, on a literal plus a temporary
// string.)
std::string enclosed(std::string_view open, const std::vector<std::string>& items,
                     std::string_view close) {
  std::string text(open);
  text += joined(items, ", ");
  text += close;
  return text;
}

// The members of a report, in order, each as name and JSON value.
using Members = std::vector<std::pair<std::string, std::string>>;

Members members_of(const PhotometryReport& r) {
  const auto integer = [](std::int64_t value) { return std::to_string(value); };
  // Without gamma angles the first and last gamma are default zeros, so they are written as null.
  const bool any_gamma = r.gamma_angles > 0;
  std::vector<std::string> zones;
  for (const ZoneDefinition& zone : zone_definitions) {
    std::string key(zone.name);
    // This lowercasing holds only for the letters A to Z, which is all the zone names contain:
    // "BVH" becomes "bvh".
    for (char& c : key) c = static_cast<char>(c - 'A' + 'a');
    key = json_string(key);
    key += ": ";
    key += json_number(r.zones_lm[static_cast<std::size_t>(zone.zone)]);
    zones.push_back(std::move(key));
  }
  std::vector<std::string> code;
  for (const std::optional<double>& n : r.cie_flux_code) code.push_back(json_number(n));
  std::vector<std::string> notes;
  for (const std::string& note : r.notes) notes.push_back(json_string(note));
  // This is the output order. json_object relies on error being the last member and on notes being
  // named "notes".
  return {
      {"kind", json_string(kind_name(r.kind))},
      {"manufacturer", json_string(r.texts.manufacturer)},
      {"luminaire", json_string(r.texts.luminaire)},
      {"catalogue", json_string(r.texts.catalogue)},
      {"lamp", json_string(r.texts.lamp)},
      {"watts", json_number(r.texts.watts)},
      {"symmetry", integer(r.symmetry)},
      {"c_planes", integer(r.c_planes)},
      {"gamma_angles", integer(r.gamma_angles)},
      {"gamma_first", json_number(any_gamma ? std::optional(r.gamma_first) : std::nullopt)},
      {"gamma_last", json_number(any_gamma ? std::optional(r.gamma_last) : std::nullopt)},
      {"flux_lm", json_number(r.flux_lm)},
      {"downward_lm", json_number(r.downward_lm)},
      {"upward_lm", json_number(r.upward_lm)},
      {"ul_lm", json_number(r.ul_lm)},
      {"uh_lm", json_number(r.uh_lm)},
      {"uplight_rating",
       r.uplight_rating ? json_string(rating_text('U', *r.uplight_rating)) : std::string("null")},
      {"front", json_number(r.front)},
      {"zones_lm", enclosed("{", zones, "}")},
      {"bug", r.bug ? json_string(bug_text(*r.bug)) : "null"},
      {"cutoff", json_text(r.cutoff)},
      {"intensity_class",
       r.intensity_class ? json_string(intensity_class_name(*r.intensity_class)) : "null"},
      {"cd_per_klm_70", json_number(r.cd_per_klm_70)},
      {"cd_per_klm_80", json_number(r.cd_per_klm_80)},
      {"cd_per_klm_90", json_number(r.cd_per_klm_90)},
      {"cie_flux_code", enclosed("[", code, "]")},
      {"lamp_flux_lm", json_number(r.lamp_flux_lm)},
      {"lor_percent", json_number(r.lor_percent)},
      {"dlor_percent", json_number(r.dlor_percent)},
      {"ulor_percent", json_number(r.ulor_percent)},
      {"efficacy_lm_per_w", json_number(r.efficacy_lm_per_w)},
      {"max_cd", json_number(r.max_cd)},
      {"max_c", json_number(r.max_c)},
      {"max_gamma", json_number(r.max_gamma)},
      {"notes", enclosed("[", notes, "]")},
      {"error", "null"},
  };
}

}  // namespace

std::string json_object(std::string_view file, const PhotometryReport* r, std::string_view error) {
  Members members;
  if (r != nullptr) {
    members = members_of(*r);
  } else {
    // The same members as a report has, every figure null.
    for (auto& [name, value] : members_of(PhotometryReport{})) {
      // notes becomes an empty array, not null, so its type matches a successful report.
      members.emplace_back(name, name == "notes" ? "[]" : "null");
    }
    // Overwrites the last member, which is error.
    members.back().second = json_string(error);
  }
  // The file member comes first, ahead of the report members.
  std::vector<std::string> items{json_string("file") + ": " + json_string(file)};
  for (const auto& [name, value] : members) items.push_back(json_string(name) + ": " + value);
  return enclosed("{", items, "}");
}

}  // namespace report
