// The luminous flux of a light distribution, by one method, the only one in
// the program:
//
// Between neighbouring planes of the whole circle (the last one joined to the
// first across 360 degrees) and between neighbouring gamma angles, the
// intensity is linear in each angle (bilinear over a cell). A cell's flux is
// the exact integral of that over the solid angle, sin(gamma) dgamma dC in
// radians. With dC the cell's width, m0 and m1 the means of the cell's two
// corner intensities at gamma0 and gamma1, and dg = gamma1 - gamma0:
//
//   flux = dC * [ m0 * (cos g0 - cos g1)
//                 + (m1 - m0) / dg * (sin g1 - sin g0 - dg * cos g1) ]
//
// A zone limit inside a cell, in gamma (90, 100 degrees) or in C (the edge of
// a C-range), splits it, with the interpolated intensity at the limit.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "photometry/light_distribution.h"

namespace photometry {

// The flux of one cell: widths and angles in radians, m0 and m1 the mean
// intensities (cd) at gamma0 and gamma1.
double cell_flux(double c_width, double gamma0, double gamma1, double m0, double m1);

// A range of C-angles in degrees, from `from` rising to `to` (at most 360
// degrees wide; either end may lie outside [0, 360): C 270 to C 450 is the
// half circle around C 0).
struct CRange {
  double from = 0.0;
  double to = 360.0;
};

// The half circle within 90 degrees of the direction `c`.
constexpr CRange half_circle_around(double c) { return {c - 90.0, c + 90.0}; }

// The flux (lm) between two gamma angles (degrees), over the whole circle or
// within a C-range. Cells whose gamma angles do not rise add nothing.
double zone_flux(const LightDistribution& distribution, double gamma_from, double gamma_to);
double zone_flux(const LightDistribution& distribution, double gamma_from, double gamma_to,
                 CRange c_range);

// True when the gamma angles given cover [from, to] and the circle has a
// plane: the zone's flux is then measured.
bool covers(const LightDistribution& distribution, double gamma_from, double gamma_to);

// The luminaire flux, below the horizon (gamma 0-90) and above it (90-180),
// over the whole circle.
struct LuminaireFlux {
  double downward = 0.0;
  double upward = 0.0;
  double total() const { return downward + upward; }
};
// Empty where the gamma angles do not cover 0 to 180.
std::optional<LuminaireFlux> luminaire_flux(const LightDistribution& distribution);

// The luminaire flux of a distribution whose rows are made as they are
// needed rather than held (loaders.h: the frames and their rows): `frame`
// holds all but the rows, and make_row(r, out) gives stored row r into `out`
// as `rows[r]` would hold it. The same figures as luminaire_flux of the whole
// distribution, holding three rows at a time for each part of a large
// circle worked out at once: make_row is called from several threads at
// once, each with its own `out`.
using RowMaker = std::function<void(std::size_t row, std::vector<double>& out)>;
std::optional<LuminaireFlux> flux_of_rows(const LightDistribution& frame, const RowMaker& make_row);

}  // namespace photometry
