// Which C-planes a file stores and how they stand for the whole circle: the
// rules of both formats, stated once for the converter, the light
// distribution and everything that reads it.
//
// EULUMDAT: the symmetry indicator says which of the Mc C-angles carry a
// stored plane (stored_plane_angle_index) and how the rest of the circle
// mirrors them. IES: the horizontal angles read decide the EULUMDAT
// indicator and Mc a converted file has (choose_symmetry), and which angle
// and candela row each of its C-planes gets (c_plane_angle, plane_row).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ies/photometry.h"

namespace photometry {

// How the stored planes stand for the whole circle.
enum class PlaneSymmetry {
  none,            // the planes as listed
  rotational,      // one plane for every C
  about_c0_c180,   // I(C) = I(360 - C)
  about_c90_c270,  // I(C) = I(180 - C)
  quadrants,       // both of the above
};

// The symmetry of a EULUMDAT indicator (0 to 4; any other counts as none),
// and back.
PlaneSymmetry plane_symmetry_of(std::int32_t indicator);
std::int32_t indicator_of(PlaneSymmetry symmetry);

// The index (0-based) among a EULUMDAT file's Mc C-angles of the angle of
// stored plane k (0-based): the planes of indicator 3 run from the C-angle
// at index 3 Mc / 4 (C 270) over C 0 to C 90, all others start at the first
// C-angle. Empty when the file lists no C-angle (Mc 0 or less).
std::optional<std::int64_t> stored_plane_angle_index(std::int32_t indicator, std::int64_t mc,
                                                     std::int64_t k);

// A plane of the whole circle: its C-angle in [0, 360], and the stored row
// whose intensities it has.
struct CirclePlane {
  double c;
  std::size_t row;
};

// The planes of the whole circle in ascending C, from the C-angle of each
// stored row (row k at stored_c[k]) and the symmetry. A plane whose C is that
// of a plane before it (a plane its own mirror image) is kept once, as the
// stored one. A stored plane at C 360 closes the circle with its own row: the
// last plane, at 360, when a plane at 0 opens it (the interval from the plane
// before it up to 360 takes its row, the interval from 0 that of the plane at
// 0); without a plane at 0 it is the plane at 0.
std::vector<CirclePlane> whole_circle(const std::vector<double>& stored_c, PlaneSymmetry symmetry);

// The forms of an IES file's horizontal angles that the conversion tells
// apart, decided by the last angle h (exact comparisons), except that a list
// rising strictly from exactly 90 to exactly 270 is the half circle 90-270.
enum class IesHorizontalForm {
  one_plane,    // h = 0: symmetric about the vertical axis
  quadrant,     // h = 90: symmetric in each quadrant
  half_0_180,   // h = 180: symmetric about the 0-180 plane
  half_90_270,  // 90 ... 270 rising: symmetric about the 90-270 plane
  full_circle,  // h = 360
  other,        // any other list: taken as a full set of planes
};

// The EULUMDAT side of an IES file's horizontal angles: the indicator, Mc and
// the stored planes P a converted file has.
struct IesSymmetry {
  IesHorizontalForm form = IesHorizontalForm::other;
  std::int32_t indicator = 0;
  std::int64_t c_plane_count = 0;   // Mc
  std::int64_t planes_written = 0;  // P, as stored_plane_count gives it
  // The half circle 90-270 is written as the whole circle (indicator 0), each
  // angle read with its mirror image; `mirrored_below` counts the angles read
  // in (90, 180], whose mirror images 180 - h come first in the C-plane list.
  std::int64_t mirrored_below = 0;
};

// From the horizontal angles (nh of them, last h): 90 ... 270 rising strictly
// (nh >= 2) -> indicator 0 over the whole circle, Mc 2nh-2; otherwise from h:
// 0 -> indicator 1, Mc 36; 90 -> 4, Mc 4nh-4; 180 -> 2, Mc 2nh-2; anything
// else -> 0, Mc nh.
IesSymmetry choose_symmetry(const ies::IesPhotometry& photometry);

// True for horizontal angles that start at exactly 90, end at exactly 270
// and rise strictly, with at least two of them.
bool is_half_circle_90_270(const ies::IesPhotometry& photometry);

// The symmetry the whole circle of an IES file has by its form (the half
// circle 90-270 is symmetric about the C90-C270 plane although its converted
// file lists every plane).
PlaneSymmetry circle_symmetry_of(IesHorizontalForm form);

// C-plane angle k (1-based) of the converted file: the horizontal angle read
// for k up to nh, beyond that the angle the symmetry implies, mirrored from
// the angles read so that the list stays ascending. For 90 ... 270 the list
// is the angles read and their mirror images 180 - h (mod 360), ascending.
double c_plane_angle(const ies::IesPhotometry& photometry, const IesSymmetry& symmetry,
                     std::int64_t k);

// The horizontal index (1-based) whose candela row stored plane k holds:
// k itself, or for 90 ... 270 the angle plane k is or mirrors.
std::int64_t plane_row(const ies::IesPhotometry& photometry, const IesSymmetry& symmetry,
                       std::int64_t k);

}  // namespace photometry
