/*
 * Derives the report figures from one light distribution. compute_figures copies the header facts,
 * integrates the downward, upward and zone fluxes, and then builds on those results in order. The
 * BUG rating and a better front need every zone measured and absolute data, the light output
 * ratios need a lamp-flux or per-1000-lm basis, and classify reads the luminaire flux already
 * stored in the Figures it is given. Optional fields stay empty wherever an input they need is
 * missing, and all_finite checks afterwards that no given number is NaN or infinite.
 */
#include "report/figures.h"

#include <cmath>

#include "photometry/integration.h"
#include "report/intensity_classes.h"

namespace report {
namespace {

using photometry::LightDistribution;

// Every zone's lumens, where every zone is measured.
std::optional<ZoneLumens> all_zones(const std::array<std::optional<double>, zone_count>& zones) {
  // Fails as a whole, so one unmeasured zone leaves no rating at all rather than a rating built on
  // a zero.
  ZoneLumens lumens{};
  for (std::size_t k = 0; k < zone_count; ++k) {
    if (!zones[k]) return std::nullopt;
    lumens[k] = *zones[k];
  }
  return lumens;
}

// The share (percent) of the downward flux in the half circle around `front`.
double front_share(const LightDistribution& d, double front, double downward) {
  // Divides by the downward flux without a check; better_front makes sure it is positive before
  // calling.
  return 100.0 * photometry::zone_flux(d, 0.0, 90.0, photometry::half_circle_around(front)) /
         downward;
}

// Turning the front by 90, 180 or 270 degrees: the turn that puts the most
// downward flux into the front half, where it puts `better_front_margin`
// percentage points more there than the front asked for.
std::optional<TurnedFront> better_front(const LightDistribution& d, double front, double downward) {
  // The negated test also turns away a NaN downward flux.
  if (!(downward > 0.0)) return std::nullopt;
  const double asked = front_share(d, front, downward);
  double best_share = asked;
  std::optional<double> best;
  for (double turn : {90.0, 180.0, 270.0}) {
    const double share = front_share(d, front + turn, downward);
    // Strictly greater, so a turn that only ties the asked front or an earlier turn is not chosen.
    if (share > best_share) {
      best_share = share;
      best = on_circle(front + turn);
    }
  }
  // For example, an asked share of 48 percent and a best turn of 55 gain 7 points and pass the
  // margin of 5, while a best turn of 51 would not.
  if (!best || !(best_share - asked >= better_front_margin)) return std::nullopt;
  const std::optional<ZoneLumens> zones = all_zones(zone_lumens(d, *best));
  if (!zones) return std::nullopt;
  return TurnedFront{*best, bug_rating(*zones)};
}

// Cutoff class and intensity class, each on its own basis.
void classify(const LightDistribution& d, Figures& r) {
  const std::optional<double> at_70 = photometry::largest_at_and_above(d, 70.0);
  const std::optional<double> at_80 = photometry::largest_at_and_above(d, 80.0);
  const std::optional<double> at_90 = photometry::largest_at_and_above(d, 90.0);
  const std::optional<double> at_95 = photometry::largest_at_and_above(d, 95.0);
  // Per 1000 lm of lamp flux; for absolute photometry of the luminaire flux.
  std::optional<double> lamp_basis;
  // Files with a factor to cd per 1000 lm of lamp flux use it directly. Otherwise the luminaire
  // flux stands in, so absolute photometry is judged per 1000 lm of what the luminaire emits.
  if (d.cd_per_klm_factor > 0.0) {
    lamp_basis = d.cd_per_klm_factor;
  } else if (r.flux_lm && *r.flux_lm > 0.0) {
    lamp_basis = 1000.0 / *r.flux_lm;
  }
  if (at_80 && at_90 && lamp_basis)
    r.cutoff = cutoff_class(*at_80 * *lamp_basis, *at_90 * *lamp_basis);
  // The intensity class needs all four angles and a positive luminaire flux. The cutoff class may
  // already be set when the function returns here.
  if (!at_70 || !at_80 || !at_90 || !at_95 || !r.flux_lm || !(*r.flux_lm > 0.0)) return;
  // For example, a luminaire flux of 5000 lm gives 0.2, so 400 cd at gamma 70 becomes 80 cd per
  // 1000 lm.
  const double luminaire_basis = 1000.0 / *r.flux_lm;
  r.cd_per_klm_70 = *at_70 * luminaire_basis;
  r.cd_per_klm_80 = *at_80 * luminaire_basis;
  r.cd_per_klm_90 = *at_90 * luminaire_basis;
  r.intensity_class = intensity_class(
      {*r.cd_per_klm_70, *r.cd_per_klm_80, *r.cd_per_klm_90, *at_95 * luminaire_basis});
}

void find_negative_intensities(const LightDistribution& d, Figures& r) {
  // Only the file's own gamma angles are checked, as measured_gamma_count gives them, even where a
  // row is longer.
  const std::size_t measured = photometry::measured_gamma_count(d);
  for (const photometry::StoredPlane& plane : d.stored) {
    const std::vector<double>& row = d.rows[plane.row];
    for (std::size_t i = 0; i < row.size() && i < measured; ++i) {
      if (!(row[i] < 0.0)) continue;
      ++r.negative_intensities;
      // The strict less-than keeps the first place found among equal smallest values.
      if (!r.smallest_intensity || row[i] < r.smallest_intensity->cd) {
        r.smallest_intensity = photometry::PeakIntensity{row[i], plane.c, d.gamma[i]};
      }
    }
  }
}

}  // namespace

double on_circle(double c) {
  // fmod keeps the sign of c, so -90 stays -90 here and is lifted to 270 below.
  double turned = std::fmod(c, 360.0);
  if (turned < 0.0) turned += 360.0;
  // A tiny negative input such as -1e-20 becomes exactly 360.0 after rounding, which is folded to
  // 0 so the result stays in [0, 360).
  return turned >= 360.0 ? 0.0 : turned;
}

Figures compute_figures(const LightDistribution& d, const FigureOptions& options) {
  Figures r;
  r.kind = d.kind;
  r.symmetry = d.symmetry_indicator;
  r.texts = d.texts;
  r.front = on_circle(options.front);
  r.c_planes = static_cast<std::int64_t>(d.c_angles.size());
  r.gamma_angles = static_cast<std::int64_t>(photometry::measured_gamma_count(d));
  if (!d.c_angles.empty()) {
    r.c_first = d.c_angles.front();
    r.c_last = d.c_angles.back();
  }
  r.lamp_flux_lm = d.lamps.lamp_flux_lm;
  r.per_1000_lm = d.per_1000_lm;
  // Without gamma angles nothing can be integrated, so the figures keep only the header facts.
  if (d.gamma.empty()) return r;
  r.gamma_first = d.gamma.front();
  // Where the distribution was completed, the completion's last angle is reported instead of the
  // last stored one.
  r.gamma_last = d.completion ? d.completion->last : d.gamma.back();

  const auto zone = [&](double from, double to) -> std::optional<double> {
    if (!photometry::covers(d, from, to)) return std::nullopt;
    return photometry::zone_flux(d, from, to);
  };
  const std::optional<photometry::LuminaireFlux> flux = photometry::luminaire_flux(d);
  // Uses the flux from luminaire_flux where it is given. Otherwise each hemisphere is integrated
  // separately, and only where the gamma angles cover it.
  r.downward_lm = flux ? flux->downward : zone(0.0, 90.0);
  r.upward_lm = flux ? flux->upward : zone(90.0, 180.0);
  r.zones_lm = zone_lumens(d, r.front);
  r.ul_lm = r.zones_lm[static_cast<std::size_t>(Zone::ul)];
  r.uh_lm = r.zones_lm[static_cast<std::size_t>(Zone::uh)];
  if (flux) {
    r.flux_lm = flux->total();
    // downward_lm came from the same flux result, so it holds a value here.
    if (*r.flux_lm > 0.0) r.dff_percent = *r.downward_lm / *r.flux_lm * 100.0;
  }
  // Ratings are skipped for per-1000-lm data, whose zone lumens are not absolute.
  if (const std::optional<ZoneLumens> zones = all_zones(r.zones_lm); zones && !d.per_1000_lm) {
    r.bug = bug_rating(*zones);
    r.uplight_rating = r.bug->uplight;
    r.better_front = better_front(d, r.front, *r.downward_lm);
  }

  // Relative data are taken per 1000 lm. Otherwise the lamp flux is the basis, and absolute files
  // without a lamp flux get no output ratios.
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
  // Must come after the flux step, because classify reads r.flux_lm.
  classify(d, r);
  r.cie_flux_code = cie_flux_code(d);
  // Efficacy needs absolute lumens and a positive wattage.
  if (r.flux_lm && !d.per_1000_lm && d.texts.watts && *d.texts.watts > 0.0) {
    r.efficacy_lm_per_w = *r.flux_lm / *d.texts.watts;
  }

  if (const std::optional<photometry::PeakIntensity> peak = photometry::peak_intensity(d)) {
    r.max_cd = peak->cd;
    r.max_c = peak->c;
    r.max_gamma = peak->gamma;
    // Only files that carry a per-1000-lm factor get the peak in that unit.
    if (d.cd_per_klm_factor > 0.0) r.max_cd_per_klm = peak->cd * d.cd_per_klm_factor;
  }
  find_negative_intensities(d, r);
  return r;
}

bool all_finite(const Figures& r) {
  const auto finite = [](std::optional<double> value) { return !value || std::isfinite(*value); };
  // The integer counts are left out; the four angle bounds are wrapped in optionals so the same
  // check covers them.
  for (std::optional<double> value : {r.flux_lm,
                                      r.downward_lm,
                                      r.upward_lm,
                                      r.ul_lm,
                                      r.uh_lm,
                                      r.lamp_flux_lm,
                                      r.lor_percent,
                                      r.dlor_percent,
                                      r.ulor_percent,
                                      r.dff_percent,
                                      r.cd_per_klm_70,
                                      r.cd_per_klm_80,
                                      r.cd_per_klm_90,
                                      r.efficacy_lm_per_w,
                                      r.max_cd,
                                      r.max_cd_per_klm,
                                      r.max_c,
                                      r.max_gamma,
                                      r.texts.watts,
                                      std::optional<double>(r.c_first),
                                      std::optional<double>(r.c_last),
                                      std::optional<double>(r.gamma_first),
                                      std::optional<double>(r.gamma_last)}) {
    if (!finite(value)) return false;
  }
  for (std::optional<double> value : r.zones_lm) {
    if (!finite(value)) return false;
  }
  for (std::optional<double> value : r.cie_flux_code) {
    if (!finite(value)) return false;
  }
  return !r.smallest_intensity || std::isfinite(r.smallest_intensity->cd);
}

}  // namespace report
