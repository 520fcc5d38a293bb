/*
 * Maps between EULUMDAT symmetry indicators, circle symmetries and IES horizontal-angle layouts,
 * and expands stored planes to the whole circle. whole_circle mirrors each stored C-angle as the
 * symmetry requires and keeps one plane per angle, preferring a stored plane over a mirror image.
 * choose_symmetry classifies an IES file's horizontal angles, either as a 90-270 half circle or by
 * their last value, and fixes the plane count. c_plane_angle then gives each written plane k,
 * counted from 1, its C-angle, and for the half circle plane_row gives the horizontal angle it
 * reads.
 */
#include "photometry/symmetry.h"

#include <algorithm>
#include <cmath>

#include "eulumdat/layout.h"

namespace photometry {
namespace {

constexpr double closing_c = 360.0;

// The angle in [0, 360).
double on_circle(double c) {
  const double turned = c - 360.0 * std::floor(c / 360.0);
  // Rounding can give exactly 360 for a tiny negative angle; that is folded to 0.
  return turned >= 360.0 ? 0.0 : turned;
}

// P, the planes written, from the indicator and Mc as every EULUMDAT file
// counts them: the planes read, or only the first.
IesSymmetry with_stored_planes(IesSymmetry symmetry) {
  // 0 where stored_plane_count gives no count.
  symmetry.planes_written =
      eulumdat::stored_plane_count(symmetry.indicator, symmetry.c_plane_count).value_or(0);
  return symmetry;
}

}  // namespace

PlaneSymmetry plane_symmetry_of(std::int32_t indicator) {
  switch (indicator) {
    case 1:
      return PlaneSymmetry::rotational;
    case 2:
      return PlaneSymmetry::about_c0_c180;
    case 3:
      return PlaneSymmetry::about_c90_c270;
    case 4:
      return PlaneSymmetry::quadrants;
    default:
      return PlaneSymmetry::none;
  }
}

std::int32_t indicator_of(PlaneSymmetry symmetry) {
  switch (symmetry) {
    case PlaneSymmetry::none:
      return 0;
    case PlaneSymmetry::rotational:
      return 1;
    case PlaneSymmetry::about_c0_c180:
      return 2;
    case PlaneSymmetry::about_c90_c270:
      return 3;
    case PlaneSymmetry::quadrants:
      return 4;
  }
  return 0;
}

std::optional<std::int64_t> stored_plane_angle_index(std::int32_t indicator, std::int64_t mc,
                                                     std::int64_t k) {
  if (mc <= 0) return std::nullopt;
  // Indicator 3 starts three quarters into the list and wraps: with 24 angles, k 0 is index 18 and
  // k 6 is index 0. Other indicators start at 0.
  const std::int64_t first = indicator == 3 ? 3 * mc / 4 : 0;
  return (first + k) % mc;
}

std::vector<CirclePlane> whole_circle(const std::vector<double>& stored_c, PlaneSymmetry symmetry) {
  std::vector<CirclePlane> planes;
  if (stored_c.empty()) return planes;
  // One plane at 0 carrying the first stored row, whatever its C-angle.
  if (symmetry == PlaneSymmetry::rotational) return {{0.0, 0}};
  // A stored plane at 360 closes the circle with its own row where a plane
  // at 0 opens it; without one it is the plane at 0.
  const bool opened_at_0 = std::any_of(stored_c.begin(), stored_c.end(), [](double c) {
    // Any stored angle other than exactly 360 that reduces to 0, such as 0, -360 or 720, opens the
    // circle.
    return c != closing_c && on_circle(c) == 0.0;
  });
  // The stored planes first, so that a mirror image landing on a stored
  // plane gives way to it.
  for (std::size_t k = 0; k < stored_c.size(); ++k) {
    // With a plane at 0, the 360 plane stays at 360, so intensity_at interpolates from the last
    // plane toward its own row; otherwise it becomes the plane at 0.
    const double c = stored_c[k] == closing_c && opened_at_0 ? closing_c : on_circle(stored_c[k]);
    planes.push_back({c, k});
  }
  // About C0-C180 adds 360 - c, about C90-C270 adds 180 - c, and quadrants add both and 180 + c.
  for (std::size_t k = 0; k < stored_c.size(); ++k) {
    const double c = stored_c[k];
    if (symmetry == PlaneSymmetry::about_c0_c180 || symmetry == PlaneSymmetry::quadrants) {
      planes.push_back({on_circle(360.0 - c), k});
    }
    if (symmetry == PlaneSymmetry::about_c90_c270 || symmetry == PlaneSymmetry::quadrants) {
      planes.push_back({on_circle(180.0 - c), k});
    }
    if (symmetry == PlaneSymmetry::quadrants) planes.push_back({on_circle(180.0 + c), k});
  }
  // The stable sort keeps stored planes ahead of mirror images at the same C, and unique keeps the
  // first of each run within 1e-9. Example, quadrants stored at 0 and 90: planes 0, 90, 180 (row
  // of 0) and 270 (row of 90).
  std::stable_sort(planes.begin(), planes.end(),
                   [](const CirclePlane& a, const CirclePlane& b) { return a.c < b.c; });
  planes.erase(std::unique(planes.begin(), planes.end(),
                           [](const CirclePlane& a, const CirclePlane& b) {
                             return std::abs(a.c - b.c) < 1e-9;
                           }),
               planes.end());
  return planes;
}

bool is_half_circle_90_270(const ies::IesPhotometry& p) {
  const std::int64_t nh = p.horizontal_angle_count;
  // Needs at least two angles, the first exactly 90, the last exactly 270, strictly ascending.
  if (nh < 2 || p.horizontal_angle(1) != 90.0 || p.horizontal_angle(nh) != 270.0) return false;
  for (std::int64_t j = 2; j <= nh; ++j) {
    if (!(p.horizontal_angle(j) > p.horizontal_angle(j - 1))) return false;
  }
  return true;
}

IesSymmetry choose_symmetry(const ies::IesPhotometry& photometry) {
  using Form = IesHorizontalForm;
  const std::int64_t nh = photometry.horizontal_angle_count;
  if (is_half_circle_90_270(photometry)) {
    // Example: angles 90 to 270 in steps of 22.5 (nh 9). mirrored_below counts 112.5 to 180,
    // giving 4, and 2 x 9 - 2 = 16 planes are written.
    IesSymmetry s{Form::half_90_270, 0, 2 * nh - 2, 0, 0};
    while (s.mirrored_below + 2 < nh &&
           photometry.horizontal_angle(s.mirrored_below + 2) <= 180.0) {
      ++s.mirrored_below;
    }
    return with_stored_planes(s);
  }
  const double last = photometry.horizontal_angle(nh);
  // Otherwise only the last angle decides: 0 is one plane (36 written), 90 a quadrant, 180 a half
  // circle, 360 a full circle, and anything else is written as read.
  if (last == 0.0) return with_stored_planes({Form::one_plane, 1, 36});
  if (last == 90.0) return with_stored_planes({Form::quadrant, 4, 4 * nh - 4});
  if (last == 180.0) return with_stored_planes({Form::half_0_180, 2, 2 * nh - 2});
  if (last == 360.0) return with_stored_planes({Form::full_circle, 0, nh});
  return with_stored_planes({Form::other, 0, nh});
}

PlaneSymmetry circle_symmetry_of(IesHorizontalForm form) {
  switch (form) {
    case IesHorizontalForm::one_plane:
      return PlaneSymmetry::rotational;
    case IesHorizontalForm::quadrant:
      return PlaneSymmetry::quadrants;
    case IesHorizontalForm::half_0_180:
      return PlaneSymmetry::about_c0_c180;
    case IesHorizontalForm::half_90_270:
      return PlaneSymmetry::about_c90_c270;
    case IesHorizontalForm::full_circle:
    case IesHorizontalForm::other:
      break;
  }
  return PlaneSymmetry::none;
}

double c_plane_angle(const ies::IesPhotometry& p, const IesSymmetry& symmetry, std::int64_t k) {
  if (symmetry.form == IesHorizontalForm::half_90_270) {
    const double h = p.horizontal_angle(plane_row(p, symmetry, k));
    const std::int64_t below = symmetry.mirrored_below;
    // For the 16-plane example: k 1 reads 180 and gives 0, k 4 reads 112.5 and gives 67.5, k 5 to
    // 13 give 90 to 270, and k 14 reads 247.5 and gives 292.5.
    if (k <= below) return 180.0 - h;
    if (k <= below + p.horizontal_angle_count) return h;
    return (180.0 - h) + 360.0;
  }
  const std::int64_t n = p.horizontal_angle_count;
  if (k <= n) return p.horizontal_angle(k);
  // Beyond the n angles read, m counts the planes added by symmetry.
  std::int64_t m = k - n;
  switch (symmetry.indicator) {
    case 1:
      // One plane: plane k sits at (k - 1) x 10, so 36 planes span 0 to 350.
      return static_cast<double>(k - 1) * 10.0;
    case 2:
      // Example, angles 0, 90, 180: k 4 gives 360 - 90 = 270.
      return 360.0 - p.horizontal_angle(n - m);
    case 4:
      // Three runs follow the angles read: with angles 0, 45, 90, planes 4 to 8 are 135, 180, 225,
      // 270, 315.
      if (m <= n - 1) return 180.0 - p.horizontal_angle(n - m);
      m -= n - 1;
      if (m <= n - 1) return 180.0 + p.horizontal_angle(m + 1);
      m -= n - 1;
      return 360.0 - p.horizontal_angle(n - m);
    default:
      return 0.0;
  }
}

std::int64_t plane_row(const ies::IesPhotometry& p, const IesSymmetry& symmetry, std::int64_t k) {
  if (symmetry.form != IesHorizontalForm::half_90_270) return k;
  // Mirror images of (90, 180] descending, the angles read, then mirror
  // images of (180, 270) descending: each block ascends in C.
  const std::int64_t nh = p.horizontal_angle_count;
  const std::int64_t below = symmetry.mirrored_below;
  // With below 4 and nh 9: k 1 reads angle 5, k 5 angle 1, k 13 angle 9, k 14 angle 8.
  if (k <= below) return below + 2 - k;
  if (k <= below + nh) return k - below;
  return nh - (k - below - nh);
}

}  // namespace photometry
