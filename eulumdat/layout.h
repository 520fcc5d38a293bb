// The EULUMDAT line layout as this program uses it.
//
// Lines 1 to 25 form the head (line 1 and lines 8 to 25 are texts; lines 2 to
// 7 are numbers), line 26 counts the lamp sets, then come six text lines per
// lamp set, ten direct-ratio lines, Mc C-plane angles, Ng gamma angles and the
// intensities of the stored planes, Ng per plane. Every line holds one item.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eulumdat {

constexpr int head_text_lines = 18;  // lines 8 to 25
constexpr int lamp_set_lines = 6;    // 26a to 26f
constexpr int direct_ratio_lines = 10;

// The numbers of a file's head and its two angle lists.
struct EulumdatRecord {
  std::int32_t type_indicator = 0;
  std::int32_t symmetry_indicator = 0;
  std::int32_t c_plane_count = 0;
  double c_plane_spacing = 0.0;
  std::int32_t gamma_count = 0;
  double gamma_spacing = 0.0;
  std::int32_t lamp_set_count = 0;
  std::vector<double> c_angles;
  std::vector<double> gamma_angles;
};

// The line count of a whole file: 26 + 6n + 10 + Mc + Ng + P x Ng, any count
// below 0 taken as 0.
std::int64_t file_line_count(std::int64_t lamp_sets, std::int64_t c_planes,
                             std::int64_t gamma_count, std::int64_t stored_planes);

// No run writes a file of more lines than this: a few bytes of input can ask
// for billions of lines (a tiny gamma step, a repeat count).
constexpr std::int64_t max_output_lines = 100'000'000;
constexpr std::string_view oversized_output_message =
    "output file would exceed 100000000 lines: not written";

// The number of C-planes whose intensities a file holds, from the symmetry
// indicator (0 to 4) and Mc; empty for any other indicator.
std::optional<std::int32_t> stored_plane_count(std::int32_t symmetry_indicator,
                                               std::int32_t c_plane_count);

}  // namespace eulumdat
