/*
 * Writes a PhotometryReport as plain text lines: header facts, then the fluxes, ratings and
 * ratios, then the notes last. It also supplies the small formatters (flux, percentage, reason for
 * a missing figure, largest intensity, flux code) that other report forms reuse. An empty optional
 * figure reads "not measured". When figures are per 1000 lm of lamp flux, the flux units say so.
 */
#include "report/text_report.h"

#include "report/intensity_classes.h"
#include "report/number_text.h"

namespace report {
namespace {

using photometry::FileKind;

// Indicators 0 to 4 get words, and any other value reads "not allowed".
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

// The angle in [0, 360), as the report writes C-angles; with `closing` the
// end of a range, 360 in place of 0.
std::string c_text(double c, bool closing = false) {
  // on_circle brings the angle into [0, 360), so -90 becomes 270. With closing set, an end that
  // lands on 0 (front 270 plus 90) is written 360.
  const double turned = on_circle(c);
  return shortest(closing && turned == 0.0 ? 360.0 : turned);
}

// The zones of one half: "FL 1.0, FM 2.0, FH 3.0, FVH 4.0 lm".
std::string half_text(const PhotometryReport& r, Half half, std::string_view unit) {
  std::vector<std::string> zones;
  bool any = false;
  // Only zones of the asked half are listed, an empty one as "not measured". Unless at least one
  // zone has a value, the whole half reads "not measured". The unit follows the last zone only.
  for (const ZoneDefinition& zone : zone_definitions) {
    if (zone.half != half) continue;
    const std::optional<double>& lm = r.zones_lm[static_cast<std::size_t>(zone.zone)];
    std::string text(zone.name);
    text += ' ';
    text += lm ? one_decimal(*lm) : std::string("not measured");
    zones.push_back(std::move(text));
    any = any || lm.has_value();
  }
  return any ? joined(zones, ", ") + std::string(unit) : std::string("not measured");
}

std::string intensity_class_text(const PhotometryReport& r) {
  // The three cd/klm figures are read without a check, so whenever intensity_class is set they
  // must be set too.
  if (!r.intensity_class) return "not measured";
  return intensity_class_name(*r.intensity_class) +
         "; largest at and above gamma 70, 80, 90: " + one_decimal(*r.cd_per_klm_70) + ", " +
         one_decimal(*r.cd_per_klm_80) + ", " + one_decimal(*r.cd_per_klm_90) +
         " cd/klm of the luminaire flux";
}

std::string efficacy_text(const PhotometryReport& r) {
  // A computed efficacy wins. Otherwise, a missing or non-positive power (NaN too, by the negated
  // test) says the power is absent, and a stated power falls back to the reason a lamp-flux figure
  // is missing.
  if (r.efficacy_lm_per_w) return one_decimal(*r.efficacy_lm_per_w) + " lm/W";
  if (!r.texts.watts || !(*r.texts.watts > 0.0)) return "not stated (no power in the file)";
  return missing_text(r);
}

}  // namespace

std::string flux_text(const Figures& r, std::optional<double> lm) {
  if (!lm) return "not measured";
  // The unit text depends only on per_1000_lm, not on which flux is written.
  return one_decimal(*lm) + (r.per_1000_lm ? " lm per 1000 lm of lamp flux" : " lm");
}

std::string percent_text(std::optional<double> percent) {
  return percent ? one_decimal(*percent) + " %" : std::string("not measured");
}

// Why a rating or figure that needs a lamp flux or a zone is missing.
std::string missing_text(const Figures& r) {
  // The lamp flux is blamed only when figures are per 1000 lm and a luminaire flux exists. Every
  // other gap reads "not measured".
  return r.per_1000_lm && r.flux_lm ? "none (figures per 1000 lm of lamp flux)" : "not measured";
}

std::string largest_intensity_text(const Figures& r) {
  // max_cd, max_c and max_gamma are read without a check, so call this only with max_cd set, as
  // report_lines does. The cd/klm figure is added only when the figures are not per 1000 lm.
  std::string text = one_decimal(*r.max_cd);
  text += r.per_1000_lm ? " cd per 1000 lm of lamp flux" : " cd";
  if (r.max_cd_per_klm && !r.per_1000_lm) {
    text += " (";
    text += one_decimal(*r.max_cd_per_klm);
    text += " cd/klm)";
  }
  text += " at C ";
  text += shortest(*r.max_c);
  text += ", gamma ";
  text += shortest(*r.max_gamma);
  return text;
}

std::string flux_code_text(const FluxCode& code) {
  std::vector<std::string> figures;
  bool any = false;
  for (const std::optional<double>& n : code) {
    figures.push_back(n ? shortest(*n) : std::string("-"));
    any = any || n.has_value();
  }
  // When no figure applies, the result is empty, and report_lines then writes "not measured".
  return any ? joined(figures, " ") : std::string();
}

std::vector<std::string> report_lines(std::string_view file, const PhotometryReport& r) {
  // The unit that ends each half's zone list.
  const std::string lm = r.per_1000_lm ? " lm per 1000 lm of lamp flux" : " lm";
  const auto flux = [&](std::optional<double> value) { return flux_text(r, value); };
  // The share of the luminaire flux is added only when both values exist and the luminaire flux is
  // positive, which keeps the division away from zero. Downward 6000 of 7826 gives "6000.0 lm,
  // 76.7 % of the luminaire flux".
  const auto share = [&](std::optional<double> value) {
    if (!value || !r.flux_lm || *r.flux_lm <= 0.0) return flux(value);
    return flux(value) + ", " + one_decimal(*value / *r.flux_lm * 100.0) +
           " % of the luminaire flux";
  };
  std::vector<std::string> lines;
  lines.push_back("file: " + std::string(file));
  // EULUMDAT shows its symmetry indicator. An IES file shows its horizontal angle range, with the
  // same words for r.symmetry.
  if (r.kind == FileKind::eulumdat) {
    lines.push_back("kind: EULUMDAT, symmetry indicator " + std::to_string(r.symmetry) + " (" +
                    std::string(symmetry_text(r.symmetry)) + ")");
  } else {
    lines.push_back("kind: IES, horizontal angles " + shortest(r.c_first) + " to " +
                    shortest(r.c_last) + " (" + std::string(symmetry_text(r.symmetry)) + ")");
  }
  // Pointers to the text members let one loop skip each empty text.
  for (const auto& [name, text] : {std::pair{"manufacturer: ", &r.texts.manufacturer},
                                   {"luminaire: ", &r.texts.luminaire},
                                   {"catalogue number: ", &r.texts.catalogue},
                                   {"lamp: ", &r.texts.lamp}}) {
    if (!text->empty()) lines.push_back(name + *text);
  }
  // Power is shown only when it is above zero.
  if (r.texts.watts && *r.texts.watts > 0.0) {
    lines.push_back("power: " + one_decimal(*r.texts.watts) + " W");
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
  // The front half runs from front - 90 to front + 90, and the back half from front + 90 to front
  // + 270. With front 0 these are C 270 to 90 and C 90 to 270.
  lines.push_back("front zones (C " + c_text(r.front - 90.0) + " to " +
                  c_text(r.front + 90.0, true) + ", front C " + c_text(r.front) +
                  "): " + half_text(r, Half::front, lm));
  lines.push_back("back zones (C " + c_text(r.front + 90.0) + " to " +
                  c_text(r.front + 270.0, true) + "): " + half_text(r, Half::back, lm));
  lines.push_back("UL (gamma 90-100): " + flux(r.ul_lm));
  lines.push_back("UH (gamma 100-180): " + flux(r.uh_lm));
  lines.push_back("uplight rating: " +
                  (r.uplight_rating ? rating_text('U', *r.uplight_rating) : missing_text(r)));
  lines.push_back("BUG rating (TM-15-11): " + (r.bug ? bug_text(*r.bug) : missing_text(r)));
  lines.push_back("IES cutoff class: " +
                  (r.cutoff ? std::string(*r.cutoff) : std::string("not measured")));
  lines.push_back("intensity class (EN 13201-2): " + intensity_class_text(r));
  const std::string code = flux_code_text(r.cie_flux_code);
  lines.push_back("CIE flux code: " + (code.empty() ? std::string("not measured") : code));
  // Without a lamp flux, per-1000 figures and absolute photometry explain the absence differently.
  if (r.lamp_flux_lm) {
    lines.push_back("lamp flux: " + one_decimal(*r.lamp_flux_lm) + " lm");
  } else {
    lines.push_back(r.per_1000_lm ? "lamp flux: not stated (figures per 1000 lm)"
                                  : "lamp flux: none (absolute photometry)");
  }
  // Absolute photometry, with no lamp flux and not per 1000 lm, has no light output ratios, so
  // their three lines are left out.
  if (r.lamp_flux_lm || r.per_1000_lm) {
    lines.push_back("LOR: " + percent_text(r.lor_percent));
    lines.push_back("DLOR: " + percent_text(r.dlor_percent));
    lines.push_back("ULOR: " + percent_text(r.ulor_percent));
  }
  lines.push_back("efficacy: " + efficacy_text(r));
  // Written only when max_cd is set, which largest_intensity_text requires.
  if (r.max_cd) lines.push_back("largest intensity: " + largest_intensity_text(r));
  for (const std::string& note : r.notes) lines.push_back("note: " + note);
  return lines;
}

std::vector<std::string> error_lines(std::string_view file, std::string_view error) {
  return {"file: " + std::string(file), "error: " + std::string(error)};
}

}  // namespace report
