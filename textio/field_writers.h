// Records of one field or one free-form line, written to a sink.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textio/field_format.h"
#include "textio/free_form_reader.h"
#include "textio/record_sink.h"

namespace textio {

void write_fixed_point(RecordSink& sink, double value, int width, int decimals);
void write_integer_field(RecordSink& sink, std::int64_t value, int width);
// The text cut or padded to text_field_width characters.
void write_text_field(RecordSink& sink, std::string_view text);
void write_free_form(RecordSink& sink, const std::vector<FreeFormItem>& items);

}  // namespace textio
