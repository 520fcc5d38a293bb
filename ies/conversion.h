// IES to EULUMDAT: the symmetry, the C-plane angles, the intensities, and the
// converted file.
#pragma once

#include <cstdint>
#include <string_view>

#include "ies/photometry.h"
#include "textio/text_unit.h"

namespace ies {

struct Symmetry {
  std::int32_t indicator = 0;
  std::int64_t c_plane_count = 0;   // Mc
  std::int64_t planes_written = 0;  // P, as stored_plane_count gives it
  // Horizontal angles 90 to 270 (a luminaire symmetric about the C90-C270
  // plane): written as the whole circle, each angle read with its mirror
  // image. `mirrored_below` counts the angles read in (90, 180], whose
  // mirror images 180 - h come first in the C-plane list.
  bool half_circle_90_270 = false;
  std::int64_t mirrored_below = 0;
};

// From the horizontal angles (nh of them, last h): 90 ... 270 rising strictly
// (nh >= 2) -> indicator 0 over the whole circle, Mc 2nh-2; otherwise from h:
// 0 -> indicator 1, Mc 36; 90 -> 4, Mc 4nh-4; 180 -> 2, Mc 2nh-2; anything
// else -> 0, Mc nh.
Symmetry choose_symmetry(const IesPhotometry& photometry);

// True for horizontal angles that start at exactly 90, end at exactly 270
// and rise strictly, with at least two of them.
bool is_half_circle_90_270(const IesPhotometry& photometry);

// C-plane angle k (1-based) of the converted file: the horizontal angle read
// for k up to nh, beyond that the angle the symmetry implies, mirrored from
// the angles read so that the list stays ascending. For 90 ... 270 the list
// is the angles read and their mirror images 180 - h (mod 360), ascending.
double c_plane_angle(const IesPhotometry& photometry, const Symmetry& symmetry, std::int64_t k);

// The horizontal index (1-based) whose candela row stored plane k holds:
// k itself, or for 90 ... 270 the angle plane k is or mirrors.
std::int64_t plane_row(const IesPhotometry& photometry, const Symmetry& symmetry, std::int64_t k);

// The lamp flux the intensities are relative to: the file's lumens per lamp,
// or 1000 lm for absolute photometry (0 or less), so that intensity x flux /
// 1000 gives back the candela values.
double reference_flux(double lumens_per_lamp);

// Candela to cd/klm: ballast factor x candela x multiplier x 1000 / flux.
double converted_intensity(double ballast_factor, double candela_multiplier, double flux,
                           double candela);

// Writes the whole converted file to the unit. `original_name` goes to line 11.
void write_converted_eulumdat(textio::TextUnit& output, const IesPhotometry& photometry,
                              const Symmetry& symmetry, std::string_view original_name);

// The whole operation: read unit 5, check, and only then open and write unit 6.
void convert_ies_to_eulumdat(std::string_view output_name, std::string_view input_name,
                             std::string_view original_name);

}  // namespace ies
