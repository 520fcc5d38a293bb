// What a conversion takes from an IES (LM-63) file.
#pragma once

#include <cstdint>
#include <string>

#include "ies/value_list.h"
#include "textio/free_form_reader.h"

namespace ies {

// Filled afresh by each conversion. The lists hold what the file gave (a
// value list reads as 0 beyond its end), so a count declared by the file
// never allocates by itself.
struct IesPhotometry {
  double number_of_lamps = 0.0;
  double lumens_per_lamp = 0.0;
  double candela_multiplier = 0.0;
  std::int32_t vertical_angle_count = 0;
  std::int32_t horizontal_angle_count = 0;
  std::int32_t photometric_type = 0;
  double ballast_factor = 0.0;
  double input_watts = 0.0;
  ValueList vertical_angles;
  ValueList horizontal_angles;
  // Row after row: the vertical_angle_count values of each horizontal angle.
  ValueList candela_values;
  std::string test_text = std::string(textio::text_field_width, ' ');
  std::string luminaire_text = std::string(textio::text_field_width, ' ');
  std::string catalogue_text = std::string(textio::text_field_width, ' ');
  std::string manufacturer_text = std::string(textio::text_field_width, ' ');
  std::string lamp_text = std::string(textio::text_field_width, ' ');

  // 1-based, as the file counts them.
  double vertical_angle(std::int64_t i) const { return vertical_angles.at(i - 1); }
  double horizontal_angle(std::int64_t j) const { return horizontal_angles.at(j - 1); }
  double candela(std::int64_t j, std::int64_t i) const {
    return candela_values.at((j - 1) * vertical_angle_count + (i - 1));
  }
};

}  // namespace ies
