/*
 * Derives line counts from the layout table: counts_of turns a record into the counts, line_count
 * scales one section by its count, and file_line_count sums every section of file_layout. With n
 * 1, Mc 24, Ng 19 and indicator 2 the file has 26 + 6 + 10 + 24 + 19 + 13 x 19 = 332 lines.
 */
#include "eulumdat/layout.h"

namespace eulumdat {
namespace {

std::int64_t at_least_zero(std::int64_t count) { return count < 0 ? 0 : count; }

}  // namespace

std::optional<std::int64_t> stored_plane_count(std::int32_t symmetry_indicator,
                                               std::int64_t c_plane_count) {
  // Integer division: Mc 24 gives 13 stored planes with indicator 2 and 7 with indicator 4.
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

LayoutCounts counts_of(const EulumdatRecord& record) {
  return {record.lamp_set_count, record.c_plane_count, record.gamma_count,
          stored_plane_count(record.symmetry_indicator, record.c_plane_count).value_or(0)};
}

std::int64_t line_count(const Section& section, const LayoutCounts& counts) {
  switch (section.per) {
    case PerCount::none:
      return section.lines;
    case PerCount::lamp_sets:
      // A negative count read from a file adds no lines instead of taking lines away from the
      // total.
      return section.lines * at_least_zero(counts.lamp_sets);
    case PerCount::c_planes:
      return section.lines * at_least_zero(counts.c_planes);
    case PerCount::gamma_angles:
      return section.lines * at_least_zero(counts.gamma_angles);
    case PerCount::stored_plane_values:
      return section.lines * at_least_zero(counts.stored_planes) *
             at_least_zero(counts.gamma_angles);
  }
  return 0;
}

std::int64_t file_line_count(const LayoutCounts& counts) {
  std::int64_t lines = 0;
  for (const Section& section : file_layout) lines += line_count(section, counts);
  return lines;
}

}  // namespace eulumdat
