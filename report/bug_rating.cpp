/*
 * Computes the figures of a BUG rating. zone_lumens integrates the flux of each zone that the
 * distribution covers, over the half circle around `front`, the opposite half or every C.
 * bug_rating turns those lumens into backlight, uplight and glare ratings by their limit tables,
 * and bug_text writes the three as one text.
 */
#include "report/bug_rating.h"

#include "photometry/integration.h"

namespace report {

std::array<std::optional<double>, zone_count> zone_lumens(const photometry::LightDistribution& d,
                                                          double front) {
  std::array<std::optional<double>, zone_count> lumens;
  for (const ZoneDefinition& zone : zone_definitions) {
    // An uncovered zone keeps std::nullopt, which differs from a measured 0 lumens.
    if (!photometry::covers(d, zone.gamma_from, zone.gamma_to)) continue;
    std::optional<double>& value = lumens[static_cast<std::size_t>(zone.zone)];
    switch (zone.half) {
      case Half::front:
        value = photometry::zone_flux(d, zone.gamma_from, zone.gamma_to,
                                      photometry::half_circle_around(front));
        break;
      case Half::back:
        // The back half is centred on the opposite C-angle, so front 90 gives a half circle around
        // 270.
        value = photometry::zone_flux(d, zone.gamma_from, zone.gamma_to,
                                      photometry::half_circle_around(front + 180.0));
        break;
      case Half::whole:
        // A whole-circle zone passes no half circle and integrates over every C-plane.
        value = photometry::zone_flux(d, zone.gamma_from, zone.gamma_to);
        break;
    }
  }
  return lumens;
}

BugRating bug_rating(const ZoneLumens& lumens) {
  return {rating(backlight_limits, lumens), rating(uplight_limits, lumens),
          rating(glare_limits, lumens)};
}

std::string rating_text(char letter, int rating) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal
  // plus a temporary string.
  std::string text(1, letter);
  text += std::to_string(rating);
  return text;
}

std::string bug_text(const BugRating& r) {
  // Backlight 1, uplight 2 and glare 0 give B1-U2-G0.
  std::string text = rating_text('B', r.backlight);
  text += '-';
  text += rating_text('U', r.uplight);
  text += '-';
  text += rating_text('G', r.glare);
  return text;
}

}  // namespace report
