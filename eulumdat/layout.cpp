#include "eulumdat/layout.h"

namespace eulumdat {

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
