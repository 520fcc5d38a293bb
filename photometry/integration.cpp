#include "photometry/integration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace photometry {
namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

// The intensity of a row at gamma, inside the cell from gamma index i.
double at_gamma(const std::vector<double>& row, const std::vector<double>& gamma, std::size_t i,
                double angle) {
  const double share = (angle - gamma[i]) / (gamma[i + 1] - gamma[i]);
  return row[i] + (row[i + 1] - row[i]) * share;
}

// The flux between two planes `width` degrees apart over [from, to].
double strip_flux(const std::vector<double>& gamma, const std::vector<double>& left,
                  const std::vector<double>& right, double width, double from, double to) {
  double flux = 0.0;
  for (std::size_t i = 0; i + 1 < gamma.size(); ++i) {
    if (!(gamma[i + 1] > gamma[i])) continue;
    const double a = std::max(gamma[i], from);
    const double b = std::min(gamma[i + 1], to);
    if (!(a < b)) continue;
    const double m0 = (at_gamma(left, gamma, i, a) + at_gamma(right, gamma, i, a)) / 2;
    const double m1 = (at_gamma(left, gamma, i, b) + at_gamma(right, gamma, i, b)) / 2;
    flux += cell_flux(width * radians_per_degree, a * radians_per_degree, b * radians_per_degree,
                      m0, m1);
  }
  return flux;
}

// The row between two rows, `share` of the way from `left` to `right`.
std::vector<double> between(const std::vector<double>& left, const std::vector<double>& right,
                            double share) {
  std::vector<double> row(left.size());
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = left[i] + (right[i] - left[i]) * share;
  return row;
}

// Each strip of the circle: from plane k to the next, the last one to the
// first plus 360.
template <typename Visit>
void for_each_strip(const LightDistribution& d, Visit&& visit) {
  const std::vector<CirclePlane>& circle = d.circle;
  for (std::size_t k = 0; k < circle.size(); ++k) {
    const CirclePlane& left = circle[k];
    const CirclePlane& right = circle[(k + 1) % circle.size()];
    const double end = k + 1 < circle.size() ? right.c : right.c + 360.0;
    // A plane at 360 closes the circle: nothing lies between it and the
    // plane at 0 one turn on.
    if (end > left.c) visit(left.c, end, d.rows[left.row], d.rows[right.row]);
  }
}

}  // namespace

double cell_flux(double c_width, double gamma0, double gamma1, double m0, double m1) {
  const double dg = gamma1 - gamma0;
  return c_width * (m0 * (std::cos(gamma0) - std::cos(gamma1)) +
                    (m1 - m0) / dg * (std::sin(gamma1) - std::sin(gamma0) - dg * std::cos(gamma1)));
}

double zone_flux(const LightDistribution& d, double gamma_from, double gamma_to) {
  double flux = 0.0;
  for_each_strip(d, [&](double start, double end, const std::vector<double>& left,
                        const std::vector<double>& right) {
    flux += strip_flux(d.gamma, left, right, end - start, gamma_from, gamma_to);
  });
  return flux;
}

double zone_flux(const LightDistribution& d, double gamma_from, double gamma_to, CRange c_range) {
  if (!(c_range.to > c_range.from)) return 0.0;
  if (c_range.to - c_range.from >= 360.0) return zone_flux(d, gamma_from, gamma_to);
  double flux = 0.0;
  for_each_strip(d, [&](double start, double end, const std::vector<double>& left,
                        const std::vector<double>& right) {
    const double width = end - start;
    // The range and its turns by a full circle, so that each part of the
    // strip inside the range counts once.
    for (double turn = -720.0; turn <= 720.0; turn += 360.0) {
      const double a = std::max(start, c_range.from + turn);
      const double b = std::min(end, c_range.to + turn);
      if (!(a < b)) continue;
      if (a == start && b == end) {
        flux += strip_flux(d.gamma, left, right, width, gamma_from, gamma_to);
        continue;
      }
      flux += strip_flux(d.gamma, between(left, right, (a - start) / width),
                         between(left, right, (b - start) / width), b - a, gamma_from, gamma_to);
    }
  });
  return flux;
}

bool covers(const LightDistribution& d, double gamma_from, double gamma_to) {
  return !d.circle.empty() && !d.gamma.empty() && d.gamma.front() <= gamma_from &&
         d.gamma.back() >= gamma_to;
}

std::optional<LuminaireFlux> luminaire_flux(const LightDistribution& d) {
  if (!covers(d, 0.0, 180.0)) return std::nullopt;
  return LuminaireFlux{zone_flux(d, 0.0, 90.0), zone_flux(d, 90.0, 180.0)};
}

}  // namespace photometry
