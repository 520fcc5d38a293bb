#include "report/figures.h"

#include <algorithm>
#include <array>

#include "photometry/integration.h"

namespace report {

int uplight_rating(double ul_lm, double uh_lm) {
  const double upward = std::max(ul_lm, uh_lm);
  if (ul_lm == 0.0 && uh_lm == 0.0) return 0;
  constexpr std::array<double, 4> limits{10.0, 50.0, 500.0, 1000.0};
  for (std::size_t k = 0; k < limits.size(); ++k) {
    if (upward <= limits[k]) return static_cast<int>(k) + 1;
  }
  return 5;
}

Figures compute_figures(const photometry::LightDistribution& d) {
  Figures r;
  r.kind = d.kind;
  r.symmetry = d.symmetry_indicator;
  r.c_planes = static_cast<std::int64_t>(d.c_angles.size());
  r.gamma_angles = static_cast<std::int64_t>(photometry::measured_gamma_count(d));
  if (!d.c_angles.empty()) {
    r.c_first = d.c_angles.front();
    r.c_last = d.c_angles.back();
  }
  r.lamp_flux_lm = d.lamps.lamp_flux_lm;
  r.per_1000_lm = d.per_1000_lm;
  if (d.gamma.empty()) return r;
  r.gamma_first = d.gamma.front();
  r.gamma_last = d.completion ? d.completion->last : d.gamma.back();

  const auto zone = [&](double from, double to) -> std::optional<double> {
    if (!photometry::covers(d, from, to)) return std::nullopt;
    return photometry::zone_flux(d, from, to);
  };
  r.downward_lm = zone(0.0, 90.0);
  r.upward_lm = zone(90.0, 180.0);
  r.ul_lm = zone(90.0, 100.0);
  r.uh_lm = zone(100.0, 180.0);
  if (photometry::covers(d, 0.0, 180.0)) {
    r.flux_lm = *r.downward_lm + *r.upward_lm;
    r.uplight_rating = uplight_rating(*r.ul_lm, *r.uh_lm);
    if (*r.flux_lm > 0.0) r.dff_percent = *r.downward_lm / *r.flux_lm * 100.0;
  }

  const std::optional<double> basis =
      d.per_1000_lm ? std::optional<double>(1000.0) : d.lamps.lamp_flux_lm;
  if (basis && *basis > 0.0) {
    const auto percent = [&](std::optional<double> lm) -> std::optional<double> {
      if (!lm) return std::nullopt;
      return *lm / *basis * 100.0;
    };
    r.lor_percent = percent(r.flux_lm);
    r.dlor_percent = percent(r.downward_lm);
    r.ulor_percent = percent(r.upward_lm);
  }

  if (const std::optional<photometry::PeakIntensity> peak = photometry::peak_intensity(d)) {
    r.max_cd = peak->cd;
    r.max_c = peak->c;
    r.max_gamma = peak->gamma;
    if (d.cd_per_klm_factor > 0.0) r.max_cd_per_klm = peak->cd * d.cd_per_klm_factor;
  }
  return r;
}

}  // namespace report
