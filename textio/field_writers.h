// Records of one field or one free-form line, written to a unit.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textio/field_format.h"
#include "textio/text_unit.h"

namespace textio {

void write_fixed_point(TextUnit& unit, double value, int width, int decimals);
void write_integer_field(TextUnit& unit, std::int64_t value, int width);
void write_text_field(TextUnit& unit, std::string_view text72);
void write_free_form(TextUnit& unit, const std::vector<FreeFormItem>& items);

}  // namespace textio
