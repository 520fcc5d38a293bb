/*
 * Integrates luminous flux over a grid of intensities. whole_circle expands the stored C-planes by
 * their symmetry into a sorted list of planes around the full circle, each pointing at the row it
 * reuses. zone_flux walks neighbouring planes, wrapping from the last back to the first, and
 * strip_flux integrates each strip over its gamma cells. It averages the two planes' intensities
 * and interpolates linearly in gamma, and cell_flux gives the exact integral of that linear
 * intensity times sin gamma.
 */
#include "report/luminous_flux.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace report {
namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

// The angle in [0, 360).
double on_circle(double c) {
  // Using floor keeps the result non-negative: -90 gives -90 + 360 = 270.
  const double turned = c - 360.0 * std::floor(c / 360.0);
  // Rounding can give exactly 360 for a tiny negative input, which is folded to 0.
  return turned >= 360.0 ? 0.0 : turned;
}

// The intensity of a row at gamma, inside the cell from gamma index i.
double at_gamma(const std::vector<double>& row, const std::vector<double>& gamma, std::size_t i,
                double angle) {
  // Linear interpolation. The caller passes only cells whose gamma rises, so the divisor is
  // positive.
  const double share = (angle - gamma[i]) / (gamma[i + 1] - gamma[i]);
  return row[i] + (row[i + 1] - row[i]) * share;
}

// The flux between two neighbouring planes of the circle, `width` degrees
// apart, over [from, to].
double strip_flux(const IntensityGrid& grid, const std::vector<double>& left,
                  const std::vector<double>& right, double width, double from, double to) {
  double flux = 0.0;
  for (std::size_t i = 0; i + 1 < grid.gamma.size(); ++i) {
    // A repeated or falling gamma angle gives no cell and adds no flux.
    if (!(grid.gamma[i + 1] > grid.gamma[i])) continue;
    // Clips the cell to [from, to]: a cell from 20 to 40 with a zone from 30 to 60 integrates 30
    // to 40.
    const double a = std::max(grid.gamma[i], from);
    const double b = std::min(grid.gamma[i + 1], to);
    if (!(a < b)) continue;
    const double m0 = (at_gamma(left, grid.gamma, i, a) + at_gamma(right, grid.gamma, i, a)) / 2;
    const double m1 = (at_gamma(left, grid.gamma, i, b) + at_gamma(right, grid.gamma, i, b)) / 2;
    flux += cell_flux(width * radians_per_degree, a * radians_per_degree, b * radians_per_degree,
                      m0, m1);
  }
  return flux;
}

}  // namespace

double cell_flux(double c_width, double gamma0, double gamma1, double m0, double m1) {
  const double dg = gamma1 - gamma0;
  return c_width * (m0 * (std::cos(gamma0) - std::cos(gamma1)) +
                    (m1 - m0) / dg * (std::sin(gamma1) - std::sin(gamma0) - dg * std::cos(gamma1)));
}

std::vector<CirclePlane> whole_circle(const std::vector<double>& stored_c, PlaneSymmetry symmetry) {
  std::vector<CirclePlane> planes;
  if (stored_c.empty()) return planes;
  // A rotational distribution is one plane standing for the whole circle; zone_flux then pairs it
  // with itself at a width of 360.
  if (symmetry == PlaneSymmetry::rotational) return {{0.0, 0}};
  // The stored planes first, so that a mirror image landing on a stored
  // plane gives way to it.
  for (std::size_t k = 0; k < stored_c.size(); ++k) planes.push_back({on_circle(stored_c[k]), k});
  for (std::size_t k = 0; k < stored_c.size(); ++k) {
    const double c = stored_c[k];
    // Mirroring about C0-C180 maps c to 360 - c and mirroring about C90-C270 maps it to 180 - c;
    // quadrant symmetry adds both and their composition, 180 + c.
    if (symmetry == PlaneSymmetry::about_c0_c180 || symmetry == PlaneSymmetry::quadrants) {
      planes.push_back({on_circle(360.0 - c), k});
    }
    if (symmetry == PlaneSymmetry::about_c90_c270 || symmetry == PlaneSymmetry::quadrants) {
      planes.push_back({on_circle(180.0 - c), k});
    }
    if (symmetry == PlaneSymmetry::quadrants) planes.push_back({on_circle(180.0 + c), k});
  }
  // stable_sort keeps a stored plane ahead of a mirror image at the same angle, and unique then
  // keeps the first of each group within 1e-9.
  std::stable_sort(planes.begin(), planes.end(),
                   [](const CirclePlane& a, const CirclePlane& b) { return a.c < b.c; });
  planes.erase(std::unique(planes.begin(), planes.end(),
                           [](const CirclePlane& a, const CirclePlane& b) {
                             return std::abs(a.c - b.c) < 1e-9;
                           }),
               planes.end());
  return planes;
}

double zone_flux(const IntensityGrid& grid, const std::vector<CirclePlane>& circle,
                 double gamma_from, double gamma_to) {
  if (circle.empty()) return 0.0;
  double flux = 0.0;
  for (std::size_t k = 0; k < circle.size(); ++k) {
    const CirclePlane& left = circle[k];
    const CirclePlane& right = circle[(k + 1) % circle.size()];
    // The last strip wraps past 360: planes at 0, 90 and 270 give widths of 90, 180 and 90.
    const double width = k + 1 < circle.size() ? right.c - left.c : 360.0 - left.c + right.c;
    flux +=
        strip_flux(grid, grid.rows[left.row], grid.rows[right.row], width, gamma_from, gamma_to);
  }
  return flux;
}

}  // namespace report
