#include "report/json_report.h"

#include <cmath>
#include <optional>
#include <vector>

#include "report/number_text.h"

namespace report {
namespace {

using photometry::FileKind;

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
