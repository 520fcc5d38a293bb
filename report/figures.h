// The figures of `noctarix-cli report`: pure functions of a light
// distribution. A zone's figure is given only where the gamma angles cover
// the whole zone; the luminaire flux, the light output ratios and the
// ratings need gamma 0 to 180.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "photometry/light_distribution.h"
#include "report/bug_rating.h"
#include "report/flux_code.h"

namespace report {

// The street side of road-lighting files in both formats.
constexpr double default_front = 90.0;

struct FigureOptions {
  double front = default_front;  // the C-angle of the front half's middle, degrees
};

// A front other than the one asked for that puts more of the downward flux
// into the front half, and the rating it gives.
struct TurnedFront {
  double c = 0.0;
  BugRating bug;
};

struct Figures {
  photometry::FileKind kind = photometry::FileKind::eulumdat;
  int symmetry = 0;  // EULUMDAT indicator, or the one the IES form amounts to
  photometry::HeaderTexts texts;
  std::int64_t c_planes = 0;
  std::int64_t gamma_angles = 0;  // the file's own
  double c_first = 0.0;
  double c_last = 0.0;
  double gamma_first = 0.0;
  double gamma_last = 0.0;  // the file's own last gamma angle
  std::optional<double> flux_lm;
  std::optional<double> downward_lm;
  std::optional<double> upward_lm;
  std::optional<double> ul_lm;
  std::optional<double> uh_lm;
  double front = default_front;  // in [0, 360)
  std::array<std::optional<double>, zone_count> zones_lm;
  // The ratings: none without a lamp flux for relative figures, nor where a
  // zone is not measured.
  std::optional<BugRating> bug;
  std::optional<int> uplight_rating;  // the U of `bug`
  std::optional<TurnedFront> better_front;
  std::optional<double> lamp_flux_lm;
  bool per_1000_lm = false;  // relative data without a lamp flux
  std::optional<double> lor_percent;
  std::optional<double> dlor_percent;
  std::optional<double> ulor_percent;
  std::optional<double> dff_percent;  // downward share of the luminaire flux
  std::optional<std::string_view> cutoff;
  std::optional<int> intensity_class;  // 1 to 6 for G*1 to G*6, 0 for none
  // The largest intensity at and above gamma 70, 80 and 90, in cd per 1000
  // lm of the luminaire flux (the basis of the intensity classes).
  std::optional<double> cd_per_klm_70;
  std::optional<double> cd_per_klm_80;
  std::optional<double> cd_per_klm_90;
  FluxCode cie_flux_code;
  std::optional<double> efficacy_lm_per_w;
  std::optional<double> max_cd;
  std::optional<double> max_cd_per_klm;
  std::optional<double> max_c;
  std::optional<double> max_gamma;
  // Intensities below 0 at the file's own gamma angles: how many, and the
  // smallest with where it stands.
  std::int64_t negative_intensities = 0;
  std::optional<photometry::PeakIntensity> smallest_intensity;
};

// A C-angle turned into [0, 360).
double on_circle(double c);

// "eulumdat" or "ies", as the JSON and CSV forms name the kind.
constexpr std::string_view kind_name(photometry::FileKind kind) {
  return kind == photometry::FileKind::eulumdat ? "eulumdat" : "ies";
}

// How much more of the downward flux (percentage points) a turned front must
// put into the front half for the report to name it.
constexpr double better_front_margin = 5.0;

Figures compute_figures(const photometry::LightDistribution& distribution,
                        const FigureOptions& options = {});

// True when every figure that is given is a finite number.
bool all_finite(const Figures& figures);

}  // namespace report
