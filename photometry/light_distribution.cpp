/*
 * Builds the intensity model of a distribution and reads values back from it.
 * complete_distribution appends the completion angles to `gamma` and completes any rows already
 * present. It then rebuilds `circle` from the stored planes. Rows added afterwards must each go
 * through complete_row, as the loaders do. intensity_at interpolates over that circle, while
 * largest_at_and_above and peak_intensity scan only the stored rows, the latter only at the file's
 * own angles.
 */
#include "photometry/light_distribution.h"

#include <cmath>

namespace photometry {
namespace {

// The intensity of a row at gamma: linear between the gamma angles around
// it; 0 outside them.
double row_at(const std::vector<double>& row, const std::vector<double>& gamma, double angle) {
  if (gamma.empty() || angle < gamma.front() || angle > gamma.back()) return 0.0;
  for (std::size_t i = 0; i + 1 < gamma.size(); ++i) {
    // Gamma angles are expected ascending; a segment that does not rise is skipped. Example: gamma
    // {0, 5, 10}, row {100, 80, 60} and angle 7.5 skip the first segment and give 80 + (60 - 80) x
    // 2.5/5 = 70.
    if (!(gamma[i + 1] > gamma[i]) || angle > gamma[i + 1]) continue;
    if (angle < gamma[i]) continue;
    return row[i] + (row[i + 1] - row[i]) * ((angle - gamma[i]) / (gamma[i + 1] - gamma[i]));
  }
  // Reached when no segment matched, e.g. a single gamma angle equal to `angle`; an exact hit on
  // the last angle takes its value.
  return angle == gamma.back() ? row.back() : 0.0;
}

// Adds the gamma angles of the completion: 0 cd from g + s where that lies
// below 180, else the value the fall reaches at 180.
void complete_gamma(LightDistribution& d, double step) {
  if (d.gamma.empty() || d.gamma.front() != 0.0) return;
  const double last = d.gamma.back();
  // Only angles that start at 0 and end at or above 0 and below 180 are completed; anything else,
  // a NaN last angle included, stays as given.
  if (!(last >= 0.0 && last < 180.0)) return;
  d.completion = GammaCompletion{d.gamma.size(), last, step};
  // Example: last 170, step 5 gives zero_at 175, so 175 and 180 are appended; last 178 gives 183,
  // so only 180 is appended.
  const double zero_at = last + step;
  if (zero_at < 180.0) {
    d.gamma.insert(d.gamma.end(), {zero_at, 180.0});
  } else {
    d.gamma.push_back(180.0);
  }
  // Only rows present at this point are completed here; the loaders call this before any row
  // exists, so for them the loop does nothing.
  for (std::vector<double>& row : d.rows) complete_row(*d.completion, row);
}

}  // namespace

double lamps_counted(double number_of_lamps) {
  // NaN fails the comparison and counts as 1; 2.7 counts as 2.
  return number_of_lamps >= 1.0 ? std::trunc(number_of_lamps) : 1.0;
}

double completion_step(std::optional<double> gamma_spacing) {
  // A NaN spacing fails `> 0` and also gives 5.
  return gamma_spacing && *gamma_spacing > 0.0 ? *gamma_spacing : 5.0;
}

void complete_row(const GammaCompletion& completion, std::vector<double>& row) {
  // Two zeros, for the angles g + s and 180 that complete_gamma appends in this case.
  if (completion.last + completion.step < 180.0) {
    row.insert(row.end(), {0.0, 0.0});
    return;
  }
  // The fall's value at 180 as a share of the last value: last 175, step 10 gives 1 - 5/10 = 0.5.
  const double remaining = 1.0 - (180.0 - completion.last) / completion.step;
  // Only a row holding exactly the measured values gets the fall value, so a row must be completed
  // once; any other length gets 0.
  row.push_back(row.size() == completion.measured ? row.back() * remaining : 0.0);
}

void complete_distribution(LightDistribution& d, double step) {
  complete_gamma(d, step);
  d.circle = circle_of(d.stored, d.symmetry);
}

std::size_t measured_gamma_count(const LightDistribution& d) {
  return d.completion ? d.completion->measured : d.gamma.size();
}

std::vector<CirclePlane> circle_of(const std::vector<StoredPlane>& stored, PlaneSymmetry symmetry) {
  std::vector<double> stored_c;
  for (const StoredPlane& plane : stored) stored_c.push_back(plane.c);
  std::vector<CirclePlane> circle = whole_circle(stored_c, symmetry);
  // whole_circle numbers planes by their index in `stored`; this swaps that index for the stored
  // plane's index into `rows`.
  for (CirclePlane& plane : circle) plane.row = stored[plane.row].row;
  return circle;
}

double intensity_at(const LightDistribution& d, double c, double gamma) {
  const std::vector<CirclePlane>& circle = d.circle;
  if (circle.empty()) return 0.0;
  // C reduced into [0, 360): -10 gives 350, 370 gives 10.
  double turned = c - 360.0 * std::floor(c / 360.0);
  // The plane at or before C, and the one after it (across 360 after the
  // last plane, and before the first).
  std::size_t left = circle.size() - 1;
  // When C lies before the first plane, `left` stays the last plane, so the interpolation runs
  // across 360 from it.
  for (std::size_t k = 0; k < circle.size(); ++k) {
    if (circle[k].c <= turned) left = k;
  }
  const std::size_t right = (left + 1) % circle.size();
  double start = circle[left].c;
  double end = circle[right].c;
  // Example: planes at 10 and 350 with C 5 give start -10, end 10, fraction 15/20; planes 0, 90,
  // 180, 270 with C 315 turn end 0 into 360, fraction 45/90.
  if (turned < start) start -= 360.0;
  if (end <= start) end += 360.0;
  const double from = row_at(d.rows[circle[left].row], d.gamma, gamma);
  // A single plane (rotational symmetry) gives its row's value for every C.
  if (right == left || end == start) return from;
  const double to = row_at(d.rows[circle[right].row], d.gamma, gamma);
  return from + (to - from) * ((turned - start) / (end - start));
}

std::optional<double> largest_at_and_above(const LightDistribution& d, double gamma) {
  // Also empty when `gamma` is NaN or below the first angle, or when the angles stop short of 180.
  if (d.stored.empty() || d.gamma.empty() || !(d.gamma.front() <= gamma) ||
      !(d.gamma.back() >= 180.0)) {
    return std::nullopt;
  }
  std::optional<double> largest;
  const auto take = [&](double cd) {
    if (!largest || cd > *largest) largest = cd;
  };
  for (const StoredPlane& plane : d.stored) {
    const std::vector<double>& row = d.rows[plane.row];
    take(row_at(row, d.gamma, gamma));
    // Values at angles strictly above `gamma`; completed angles count too, since the loop runs
    // over the whole row.
    for (std::size_t i = 0; i < row.size() && i < d.gamma.size(); ++i) {
      if (d.gamma[i] > gamma) take(row[i]);
    }
  }
  return largest;
}

std::optional<PeakIntensity> peak_intensity(const LightDistribution& d) {
  std::optional<PeakIntensity> peak;
  const std::size_t measured = measured_gamma_count(d);
  for (std::size_t k = 0; k < d.stored.size(); ++k) {
    const std::vector<double>& row = d.rows[d.stored[k].row];
    // Only the file's own angles count; the strict comparison keeps the first plane and angle in
    // stored order on ties.
    for (std::size_t i = 0; i < row.size() && i < measured; ++i) {
      if (!peak || row[i] > peak->cd) peak = PeakIntensity{row[i], d.stored[k].c, d.gamma[i]};
    }
  }
  return peak;
}

}  // namespace photometry
