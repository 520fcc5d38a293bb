#include "textio/field_writers.h"

#include <array>

namespace textio {

void write_fixed_point(TextUnit& unit, double value, int width, int decimals) {
  std::array<char, fixed_field_capacity> field;
  const std::size_t length = format_fixed_point(value, width, decimals, field.data());
  unit.write_record(std::string_view(field.data(), length));
}

void write_integer_field(TextUnit& unit, std::int64_t value, int width) {
  unit.write_record(format_integer_field(value, width));
}

void write_text_field(TextUnit& unit, std::string_view text72) {
  unit.write_record(fit_text(text72, 72));
}

void write_free_form(TextUnit& unit, const std::vector<FreeFormItem>& items) {
  unit.write_record(compose_free_form_line(items));
}

}  // namespace textio
