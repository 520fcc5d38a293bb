// The EULUMDAT line layout as this program uses it, stated once: the reader,
// the completion's copy and the converter's writer all walk this table.
//
// Every line holds one item: a text (its first 72 characters), an integer or
// a real. A line's meaning follows from its position alone, and every
// position after line 26 depends on counts read before it: the number of
// lamp sets n, of C-planes Mc, of gamma angles Ng, and the stored planes P
// that the symmetry indicator gives. A whole file has
// 26 + 6n + 10 + Mc + Ng + P x Ng lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eulumdat {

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

enum class LineKind { text, integer, real };

// What a run of lines holds.
enum class Item {
  identification,      // line 1
  type_indicator,      // line 2
  symmetry_indicator,  // line 3
  c_plane_count,       // line 4, Mc
  c_plane_spacing,     // line 5, Dc
  gamma_count,         // line 6, Ng
  gamma_spacing,       // line 7, Dg
  head_texts,          // lines 8 to 25: report, names, dimensions, DFF, LORL, ...
  lamp_set_count,      // line 26, n
  lamp_sets,           // 26a to 26f for each lamp set
  direct_ratios,       // ten lines
  c_angles,            // Mc lines
  gamma_angles,        // Ng lines
  intensities,         // Ng lines for each of the P stored planes
};

// The count a section's lines are multiplied by.
enum class PerCount { none, lamp_sets, c_planes, gamma_angles, stored_plane_values };

// The lines inside sections that code refers to. Head lines by their number
// in the file; the first of them opens the head-text section.
enum class HeadLine : int {
  measurement_report = 8,
  luminaire_name = 9,
  luminaire_number = 10,
  file_name = 11,
  date_and_user = 12,
  downward_flux_fraction = 22,  // DFF, %
  light_output_ratio = 23,      // LORL, %
  conversion_factor = 24,
  tilt = 25,
};
constexpr int first_head_line = 8;
constexpr int last_head_line = 25;
// The place (0-based) of a head line among the head texts.
constexpr std::size_t head_text_index(HeadLine line) {
  return static_cast<std::size_t>(static_cast<int>(line) - first_head_line);
}

// Head line k (0-based) of the head-text section.
constexpr HeadLine head_line_at(std::int64_t k) {
  return static_cast<HeadLine>(first_head_line + static_cast<int>(k));
}

// The lines of one lamp set, 26a to 26f, in order.
enum class LampSetLine : int {
  number_of_lamps,     // 26a
  lamp_type,           // 26b
  total_flux,          // 26c, lm
  colour_temperature,  // 26d
  colour_rendering,    // 26e
  power,               // 26f, W including ballast
};
constexpr int lamp_set_line_count = 6;
// The place (0-based) of a lamp set's line among the lamp-set texts.
constexpr std::size_t lamp_set_text_index(std::int64_t lamp_set, LampSetLine line) {
  return static_cast<std::size_t>(lamp_set * lamp_set_line_count + static_cast<int>(line));
}

struct Section {
  Item item;
  LineKind kind;
  int lines;  // lines, or lines for each unit of `per`
  PerCount per;
  std::int32_t EulumdatRecord::*integer_field;  // an integer line's field
  double EulumdatRecord::*real_field;           // a single real line's field
};

constexpr std::array<Section, 14> file_layout{{
    {Item::identification, LineKind::text, 1, PerCount::none, nullptr, nullptr},
    {Item::type_indicator, LineKind::integer, 1, PerCount::none, &EulumdatRecord::type_indicator,
     nullptr},
    {Item::symmetry_indicator, LineKind::integer, 1, PerCount::none,
     &EulumdatRecord::symmetry_indicator, nullptr},
    {Item::c_plane_count, LineKind::integer, 1, PerCount::none, &EulumdatRecord::c_plane_count,
     nullptr},
    {Item::c_plane_spacing, LineKind::real, 1, PerCount::none, nullptr,
     &EulumdatRecord::c_plane_spacing},
    {Item::gamma_count, LineKind::integer, 1, PerCount::none, &EulumdatRecord::gamma_count,
     nullptr},
    {Item::gamma_spacing, LineKind::real, 1, PerCount::none, nullptr,
     &EulumdatRecord::gamma_spacing},
    {Item::head_texts, LineKind::text, last_head_line - first_head_line + 1, PerCount::none,
     nullptr, nullptr},
    {Item::lamp_set_count, LineKind::integer, 1, PerCount::none, &EulumdatRecord::lamp_set_count,
     nullptr},
    {Item::lamp_sets, LineKind::text, lamp_set_line_count, PerCount::lamp_sets, nullptr, nullptr},
    {Item::direct_ratios, LineKind::text, 10, PerCount::none, nullptr, nullptr},
    {Item::c_angles, LineKind::real, 1, PerCount::c_planes, nullptr, nullptr},
    {Item::gamma_angles, LineKind::real, 1, PerCount::gamma_angles, nullptr, nullptr},
    {Item::intensities, LineKind::real, 1, PerCount::stored_plane_values, nullptr, nullptr},
}};

// Line k (0-based) of the lamp-set section: the line of its lamp set.
constexpr LampSetLine lamp_set_line_at(std::int64_t k) {
  return static_cast<LampSetLine>(static_cast<int>(k % lamp_set_line_count));
}

// The section of an item.
constexpr const Section& section_of(Item item) {
  for (const Section& section : file_layout) {
    if (section.item == item) return section;
  }
  return file_layout.front();
}

// The number of C-planes whose intensities a file holds, from the symmetry
// indicator (0 to 4) and Mc; empty for any other indicator.
// Mc may be wider than 32 bits where a converter computes it.
std::optional<std::int64_t> stored_plane_count(std::int32_t symmetry_indicator,
                                               std::int64_t c_plane_count);

// The counts the layout depends on.
struct LayoutCounts {
  std::int64_t lamp_sets = 0;
  std::int64_t c_planes = 0;
  std::int64_t gamma_angles = 0;
  std::int64_t stored_planes = 0;
};

// The counts of a record: P from its symmetry indicator and Mc, 0 for an
// indicator outside 0 to 4.
LayoutCounts counts_of(const EulumdatRecord& record);

// The lines of a section for the counts; counts below 0 are taken as 0.
std::int64_t line_count(const Section& section, const LayoutCounts& counts);

// The line count of a whole file: 26 + 6n + 10 + Mc + Ng + P x Ng.
std::int64_t file_line_count(const LayoutCounts& counts);

// No run writes a file of more lines than this: a few bytes of input can ask
// for billions of lines (a tiny gamma step, a repeat count).
constexpr std::int64_t max_output_lines = 100'000'000;
constexpr std::string_view oversized_output_message =
    "output file would exceed 100000000 lines: not written";

}  // namespace eulumdat
