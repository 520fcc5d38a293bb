#include "report/text_report.h"

#include "report/number_text.h"

namespace report {
namespace {

using photometry::FileKind;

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

}  // namespace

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

}  // namespace report
