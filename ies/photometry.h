// What a conversion takes from an IES (LM-63) file.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ies {

// Filled afresh by each conversion. The lists hold what the file gave; a list
// that a slash cut short reads as 0 beyond its end, so a count declared by the
// file never allocates by itself.
struct IesPhotometry {
  double lumens_per_lamp = 0.0;
  double candela_multiplier = 0.0;
  std::int32_t vertical_angle_count = 0;
  std::int32_t horizontal_angle_count = 0;
  std::int32_t photometric_type = 0;
  double ballast_factor = 0.0;
  double input_watts = 0.0;
  std::vector<double> vertical_angles;
  std::vector<double> horizontal_angles;
  // Row after row: the vertical_angle_count values of each horizontal angle.
  std::deque<double> candela_values;
  std::string test_text = std::string(72, ' ');
  std::string luminaire_text = std::string(72, ' ');
  std::string catalogue_text = std::string(72, ' ');
  std::string manufacturer_text = std::string(72, ' ');
  std::string lamp_text = std::string(72, ' ');

  // 1-based, as the file counts them.
  double vertical_angle(std::int64_t i) const { return entry(vertical_angles, i); }
  double horizontal_angle(std::int64_t j) const { return entry(horizontal_angles, j); }
  double candela(std::int64_t j, std::int64_t i) const {
    const std::int64_t index = (j - 1) * vertical_angle_count + (i - 1);
    return index < static_cast<std::int64_t>(candela_values.size())
               ? candela_values[static_cast<std::size_t>(index)]
               : 0.0;
  }

 private:
  static double entry(const std::vector<double>& list, std::int64_t index) {
    return index >= 1 && index <= static_cast<std::int64_t>(list.size())
               ? list[static_cast<std::size_t>(index - 1)]
               : 0.0;
  }
};

}  // namespace ies
