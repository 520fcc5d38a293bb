/*
 * Computes the five CIE flux code figures by integrating cones from gamma 0 and taking
 * percentages, which std::round rounds half away from zero.
 */
#include "report/flux_code.h"

#include "photometry/integration.h"

namespace report {

FluxCode cie_flux_code(const photometry::LightDistribution& d) {
  FluxCode code;
  const auto percent = [](double part, double whole) -> std::optional<double> {
    if (!(whole > 0.0)) return std::nullopt;
    return std::round(100.0 * part / whole);
  };
  // N1 to N3 need the lower hemisphere covered and N4 and N5 the whole sphere; where a part is not
  // covered, its figures stay empty.
  if (photometry::covers(d, 0.0, 90.0)) {
    const double downward = photometry::zone_flux(d, 0.0, 90.0);
    for (std::size_t k = 0; k < flux_code_cones.size(); ++k) {
      code[k] = percent(photometry::zone_flux(d, 0.0, flux_code_cones[k]), downward);
    }
    if (photometry::covers(d, 0.0, 180.0)) {
      const double flux = downward + photometry::zone_flux(d, 90.0, 180.0);
      code[3] = percent(downward, flux);
      // N5 stays empty without a lamp flux, and a lamp flux of 0 or less also leaves it empty
      // through percent.
      if (d.lamps.lamp_flux_lm) code[4] = percent(flux, *d.lamps.lamp_flux_lm);
    }
  }
  return code;
}

}  // namespace report
