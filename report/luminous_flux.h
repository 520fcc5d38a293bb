// The luminous flux of a light distribution given on a grid of C-planes and
// gamma angles, by one method:
//
// Between neighbouring C-planes (the last one joined to the first across
// 360 degrees) and between neighbouring gamma angles, the intensity is linear
// in each angle (bilinear over a cell). A cell's flux is the exact integral of
// that over the solid angle, sin(gamma) dgamma dC in radians. With dC the
// cell's width, m0 and m1 the means of the cell's two corner intensities at
// gamma0 and gamma1, and dg = gamma1 - gamma0:
//
//   flux = dC * [ m0 * (cos g0 - cos g1)
//                 + (m1 - m0) / dg * (sin g1 - sin g0 - dg * cos g1) ]
//
// A zone limit inside a cell (90, 100 degrees) splits it, with the
// interpolated intensity at the limit. No other rule is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace report {

// The flux of one cell: widths and angles in radians, m0 and m1 the mean
// intensities (cd) at gamma0 and gamma1.
double cell_flux(double c_width, double gamma0, double gamma1, double m0, double m1);

// How the stored planes of a file stand for the whole circle.
enum class PlaneSymmetry {
  none,            // the planes as listed
  rotational,      // one plane for every C
  about_c0_c180,   // I(C) = I(360 - C)
  about_c90_c270,  // I(C) = I(180 - C)
  quadrants,       // both of the above
};

// A plane of the whole circle: its C-angle in [0, 360) and the stored row
// whose intensities it has.
struct CirclePlane {
  double c;
  std::size_t row;
};

// The planes of the whole circle in ascending C, from the C-angle of each
// stored row (row k at stored_c[k]) and the symmetry. A plane whose C is that
// of a plane before it (360 and 0, a plane its own mirror image) is kept
// once, as the stored one.
std::vector<CirclePlane> whole_circle(const std::vector<double>& stored_c, PlaneSymmetry symmetry);

// Intensities (cd) on a grid: rows[k][i] at the gamma angle gamma[i] (degrees,
// ascending) of the stored plane k.
struct IntensityGrid {
  std::vector<double> gamma;
  std::vector<std::vector<double>> rows;
};

// The flux (lm) between two gamma angles (degrees) over the whole circle.
// Cells whose gamma angles do not rise add nothing.
double zone_flux(const IntensityGrid& grid, const std::vector<CirclePlane>& circle,
                 double gamma_from, double gamma_to);

}  // namespace report
