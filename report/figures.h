// The figures of `noctarix-cli report`: pure functions of a light
// distribution. A zone's figure is given only where the gamma angles cover
// the whole zone; the luminaire flux, the light output ratios and the
// uplight rating need gamma 0 to 180.
#pragma once

#include <cstdint>
#include <optional>

#include "photometry/light_distribution.h"

namespace report {

struct Figures {
  photometry::FileKind kind = photometry::FileKind::eulumdat;
  int symmetry = 0;  // EULUMDAT indicator, or the one the IES form amounts to
  std::int64_t c_planes = 0;
  std::int64_t gamma_angles = 0;
  double c_first = 0.0;
  double c_last = 0.0;
  double gamma_first = 0.0;
  double gamma_last = 0.0;
  std::optional<double> flux_lm;
  std::optional<double> downward_lm;
  std::optional<double> upward_lm;
  std::optional<double> ul_lm;
  std::optional<double> uh_lm;
  std::optional<int> uplight_rating;  // 0 to 5 for U0 to U5
  std::optional<double> lamp_flux_lm;
  bool per_1000_lm = false;  // relative data without a lamp flux
  std::optional<double> lor_percent;
  std::optional<double> dlor_percent;
  std::optional<double> ulor_percent;
  std::optional<double> dff_percent;  // downward share of the luminaire flux
  std::optional<double> max_cd;
  std::optional<double> max_cd_per_klm;
  std::optional<double> max_c;
  std::optional<double> max_gamma;
};

// The uplight rating of TM-15-11 from UL and UH: 0 when both are 0 lm, 1 to
// 4 when both are at most 10, 50, 500 and 1000 lm, 5 above.
int uplight_rating(double ul_lm, double uh_lm);

Figures compute_figures(const photometry::LightDistribution& distribution);

}  // namespace report
