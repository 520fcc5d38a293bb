/*
 * Each writer edits one field or one free-form line with the field_format functions and hands it
 * to the sink as a single record.
 */
#include "textio/field_writers.h"

#include <array>

namespace textio {

void write_fixed_point(RecordSink& sink, double value, int width, int decimals) {
  // format_fixed_point needs room for fixed_field_capacity characters; only the first `length`
  // characters form the record.
  std::array<char, fixed_field_capacity> field;
  const std::size_t length = format_fixed_point(value, width, decimals, field.data());
  sink.write_record(std::string_view(field.data(), length));
}

void write_integer_field(RecordSink& sink, std::int64_t value, int width) {
  sink.write_record(format_integer_field(value, width));
}

void write_text_field(RecordSink& sink, std::string_view text) {
  sink.write_record(fit_text(text, text_field_width));
}

void write_free_form(RecordSink& sink, const std::vector<FreeFormItem>& items) {
  sink.write_record(compose_free_form_line(items));
}

}  // namespace textio
