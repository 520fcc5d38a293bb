#include "photometry/integration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "textio/parallel.h"

namespace photometry {
namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

// The cells of a zone [from, to] in gamma, and what cell_flux takes of their
// angles alone, worked out once for all strips: the same operations on the
// same values, so the same flux to the last bit.
struct GammaCell {
  std::size_t i = 0;        // from gamma[i] to gamma[i + 1]
  double share_from = 0.0;  // where the cell's part in the zone starts and ends
  double share_to = 0.0;
  double cos_difference = 0.0;  // cos g0 - cos g1
  double dg = 0.0;              // g1 - g0
  double sin_term = 0.0;        // sin g1 - sin g0 - dg cos g1
};

std::vector<GammaCell> zone_cells(const std::vector<double>& gamma, double from, double to) {
  std::vector<GammaCell> cells;
  for (std::size_t i = 0; i + 1 < gamma.size(); ++i) {
    if (!(gamma[i + 1] > gamma[i])) continue;
    const double a = std::max(gamma[i], from);
    const double b = std::min(gamma[i + 1], to);
    if (!(a < b)) continue;
    const double g0 = a * radians_per_degree;
    const double g1 = b * radians_per_degree;
    const double dg = g1 - g0;
    cells.push_back({i, (a - gamma[i]) / (gamma[i + 1] - gamma[i]),
                     (b - gamma[i]) / (gamma[i + 1] - gamma[i]), std::cos(g0) - std::cos(g1), dg,
                     std::sin(g1) - std::sin(g0) - dg * std::cos(g1)});
  }
  return cells;
}

// Two doubles worked on at once, one in each lane: every operation is the
// one on each lane alone, rounded alike.
using Lanes = double __attribute__((vector_size(16)));

// What a cell adds to the flux of a strip `c_width` radians wide: cell_flux
// of the mean of the intensities of the strip's two planes at the ends of
// the cell's part in the zone, each read at its share of the way from
// gamma[i] to gamma[i + 1]; `left` and `left_next` are the left plane's
// intensities at gamma[i] and gamma[i + 1], `right` and `right_next` the
// right one's. T is a double, or Lanes for two strips at once.
template <typename T>
T cell_term(const GammaCell& cell, T left, T left_next, T right, T right_next, T c_width) {
  const auto at_share = [](T at, T next, double share) { return at + (next - at) * share; };
  const T m0 = (at_share(left, left_next, cell.share_from) +
                at_share(right, right_next, cell.share_from)) /
               2.0;
  const T m1 =
      (at_share(left, left_next, cell.share_to) + at_share(right, right_next, cell.share_to)) /
      2.0;
  return c_width * (m0 * cell.cos_difference + (m1 - m0) / cell.dg * cell.sin_term);
}

// The flux between two planes `width` degrees apart over the zone's cells:
// cell_flux of each, from the table.
double strip_flux(const std::vector<GammaCell>& cells, const std::vector<double>& left,
                  const std::vector<double>& right, double width) {
  const double c_width = width * radians_per_degree;
  double flux = 0.0;
  for (const GammaCell& cell : cells) {
    const std::size_t i = cell.i;
    flux += cell_term(cell, left[i], left[i + 1], right[i], right[i + 1], c_width);
  }
  return flux;
}

// strip_flux of two strips at once, the first from `left0` to `right0`, the
// second from `left1` to `right1`, each in a lane: each lane does what
// strip_flux does, in the same order, so each flux is strip_flux's to the
// last bit.
void strip_fluxes(const std::vector<GammaCell>& cells, const std::vector<double>& left0,
                  const std::vector<double>& right0, const std::vector<double>& left1,
                  const std::vector<double>& right1, double width0, double width1,
                  double& flux0, double& flux1) {
  const Lanes c_width = {width0 * radians_per_degree, width1 * radians_per_degree};
  Lanes flux = {0.0, 0.0};
  for (const GammaCell& cell : cells) {
    const std::size_t i = cell.i;
    flux += cell_term(cell, Lanes{left0[i], left1[i]}, Lanes{left0[i + 1], left1[i + 1]},
                      Lanes{right0[i], right1[i]}, Lanes{right0[i + 1], right1[i + 1]},
                      c_width);
  }
  flux0 = flux[0];
  flux1 = flux[1];
}

// The row between two rows, `share` of the way from `left` to `right`.
std::vector<double> between(const std::vector<double>& left, const std::vector<double>& right,
                            double share) {
  std::vector<double> row(left.size());
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = left[i] + (right[i] - left[i]) * share;
  return row;
}

// A strip of the circle: from plane `left` at C `start` to the next plane,
// `right`, at C `end` (plus 360 for the last one, which closes the circle);
// the planes as rows of the distribution.
struct Strip {
  double start = 0.0;
  double end = 0.0;
  std::size_t left = 0;
  std::size_t right = 0;
};

// Each strip of the circle in order.
template <typename Visit>
void for_each_strip_of(const LightDistribution& d, Visit&& visit) {
  const std::vector<CirclePlane>& circle = d.circle;
  for (std::size_t k = 0; k < circle.size(); ++k) {
    const CirclePlane& left = circle[k];
    const CirclePlane& right = circle[(k + 1) % circle.size()];
    const double end = k + 1 < circle.size() ? right.c : right.c + 360.0;
    // A plane at 360 closes the circle: nothing lies between it and the
    // plane at 0 one turn on.
    if (!(end > left.c)) continue;
    visit(Strip{left.c, end, left.row, right.row});
  }
}

std::vector<Strip> strips_of(const LightDistribution& d) {
  std::vector<Strip> strips;
  strips.reserve(d.circle.size());
  for_each_strip_of(d, [&](const Strip& strip) { strips.push_back(strip); });
  return strips;
}

// Each strip of the circle in order, with its rows as `row` gives them (the
// left one first).
template <typename Rows, typename Visit>
void for_each_strip(const LightDistribution& d, Rows&& row, Visit&& visit) {
  for_each_strip_of(d, [&](const Strip& strip) {
    const std::vector<double>& left_row = row(strip.left);
    visit(strip.start, strip.end, left_row, row(strip.right));
  });
}

template <typename Visit>
void for_each_strip(const LightDistribution& d, Visit&& visit) {
  for_each_strip(
      d, [&](std::size_t r) -> const std::vector<double>& { return d.rows[r]; }, visit);
}

// Below this many cells in all a luminaire flux is worked out on one thread:
// starting another costs more than it saves.
constexpr std::size_t cells_for_parts = std::size_t{1} << 18;

// Both halves of the luminaire flux. The strips' fluxes are worked out in
// parts at once, each part with the rows that a row source of its own
// (rows_of_part() gives one) gives, and summed in circle order: the same
// sums as one strip after another.
template <typename RowsOfPart>
LuminaireFlux luminaire_flux_of(const LightDistribution& d, RowsOfPart&& rows_of_part) {
  const std::vector<GammaCell> down = zone_cells(d.gamma, 0.0, 90.0);
  const std::vector<GammaCell> up = zone_cells(d.gamma, 90.0, 180.0);
  const std::vector<Strip> strips = strips_of(d);
  const std::size_t cells = strips.size() * (down.size() + up.size());
  const std::size_t parts =
      cells >= cells_for_parts ? std::min(textio::parallel_parts(), strips.size()) : 1;
  std::vector<double> downward(strips.size());
  std::vector<double> upward(strips.size());
  textio::run_parts(parts, [&](std::size_t part) {
    auto row = rows_of_part();
    const std::size_t first = strips.size() * part / parts;
    const std::size_t last = strips.size() * (part + 1) / parts;
    for (std::size_t k = first; k < last;) {
      const Strip& strip = strips[k];
      const double width = strip.end - strip.start;
      // Two strips that follow each other at once: their three rows held.
      if (k + 1 < last && strips[k + 1].left == strip.right) {
        const Strip& next = strips[k + 1];
        const double next_width = next.end - next.start;
        const std::vector<double>& left = row(strip.left);
        const std::vector<double>& middle = row(strip.right);
        const std::vector<double>& right = row(next.right);
        strip_fluxes(down, left, middle, middle, right, width, next_width, downward[k],
                     downward[k + 1]);
        strip_fluxes(up, left, middle, middle, right, width, next_width, upward[k],
                     upward[k + 1]);
        k += 2;
        continue;
      }
      const std::vector<double>& left = row(strip.left);
      const std::vector<double>& right = row(strip.right);
      downward[k] = strip_flux(down, left, right, width);
      upward[k] = strip_flux(up, left, right, width);
      ++k;
    }
  });
  LuminaireFlux flux;
  for (std::size_t k = 0; k < strips.size(); ++k) {
    flux.downward += downward[k];
    flux.upward += upward[k];
  }
  return flux;
}

}  // namespace

double cell_flux(double c_width, double gamma0, double gamma1, double m0, double m1) {
  const double dg = gamma1 - gamma0;
  return c_width * (m0 * (std::cos(gamma0) - std::cos(gamma1)) +
                    (m1 - m0) / dg * (std::sin(gamma1) - std::sin(gamma0) - dg * std::cos(gamma1)));
}

double zone_flux(const LightDistribution& d, double gamma_from, double gamma_to) {
  const std::vector<GammaCell> cells = zone_cells(d.gamma, gamma_from, gamma_to);
  double flux = 0.0;
  for_each_strip(d, [&](double start, double end, const std::vector<double>& left,
                        const std::vector<double>& right) {
    flux += strip_flux(cells, left, right, end - start);
  });
  return flux;
}

double zone_flux(const LightDistribution& d, double gamma_from, double gamma_to, CRange c_range) {
  if (!(c_range.to > c_range.from)) return 0.0;
  if (c_range.to - c_range.from >= 360.0) return zone_flux(d, gamma_from, gamma_to);
  const std::vector<GammaCell> cells = zone_cells(d.gamma, gamma_from, gamma_to);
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
        flux += strip_flux(cells, left, right, width);
        continue;
      }
      flux += strip_flux(cells, between(left, right, (a - start) / width),
                         between(left, right, (b - start) / width), b - a);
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
  return luminaire_flux_of(
      d, [&] { return [&](std::size_t r) -> const std::vector<double>& { return d.rows[r]; }; });
}

namespace {

// The rows of a distribution made as they are needed: the circle's first
// row, which closes it, and the three rows used last are kept, so that each
// row of a run of strips in order is made once and the rows of two strips
// worked out at once stay while the last of them is made.
class MadeRows {
 public:
  MadeRows(std::size_t first, const RowMaker& make_row) : first_(first), make_row_(make_row) {}

  const std::vector<double>& operator()(std::size_t r) {
    ++uses_;
    for (std::size_t k = 0; k < held_; ++k) {
      if (made_[k].row == r) {
        made_[k].used = uses_;
        return made_[k].values;
      }
    }
    std::size_t slot = held_;
    if (held_ < made_.size()) {
      ++held_;
    } else {
      slot = made_.size();
      for (std::size_t k = 0; k < made_.size(); ++k) {
        if (made_[k].row != first_ && (slot == made_.size() || made_[k].used < made_[slot].used)) {
          slot = k;
        }
      }
    }
    made_[slot].row = r;
    made_[slot].used = uses_;
    make_row_(r, made_[slot].values);
    return made_[slot].values;
  }

 private:
  struct Made {
    std::size_t row = 0;
    std::size_t used = 0;
    std::vector<double> values;
  };
  std::size_t first_;
  const RowMaker& make_row_;
  std::array<Made, 4> made_;
  std::size_t held_ = 0;
  std::size_t uses_ = 0;
};

}  // namespace

std::optional<LuminaireFlux> flux_of_rows(const LightDistribution& frame,
                                          const RowMaker& make_row) {
  if (!covers(frame, 0.0, 180.0)) return std::nullopt;
  const std::size_t first = frame.circle.front().row;
  return luminaire_flux_of(frame, [&] { return MadeRows(first, make_row); });
}

}  // namespace photometry
