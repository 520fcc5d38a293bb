#include "eulumdat/layout.h"

namespace eulumdat {
namespace {

std::int64_t at_least_zero(std::int64_t count) { return count < 0 ? 0 : count; }

}  // namespace

std::int64_t file_line_count(std::int64_t lamp_sets, std::int64_t c_planes,
                             std::int64_t gamma_count, std::int64_t stored_planes) {
  const std::int64_t ng = at_least_zero(gamma_count);
  return 26 + lamp_set_lines * at_least_zero(lamp_sets) + direct_ratio_lines +
         at_least_zero(c_planes) + ng + at_least_zero(stored_planes) * ng;
}

std::optional<std::int32_t> stored_plane_count(std::int32_t symmetry_indicator,
                                               std::int32_t c_plane_count) {
  switch (symmetry_indicator) {
    case 0:
      return c_plane_count;
    case 1:
      return 1;
    case 2:
    case 3:
      return c_plane_count / 2 + 1;
    case 4:
      return c_plane_count / 4 + 1;
    default:
      return std::nullopt;
  }
}

}  // namespace eulumdat
