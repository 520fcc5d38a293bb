// Editing of output fields: pure functions from a value to its characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace textio {

// Fixed-point field of width w with d decimals: the exact decimal value of the
// double rounded to d decimals (exact ties to even), right-justified. A text
// wider than w first drops a lone leading 0 (.50), then is written in full:
// the width is a minimum. Infinity and NaN give w asterisks.
std::string format_fixed_point(double value, int width, int decimals);
// The same into `out`, which holds fixed_field_capacity characters; gives the
// field's length.
constexpr std::size_t fixed_field_capacity = 420;
std::size_t format_fixed_point(double value, int width, int decimals, char* out);
// The fields of width w of values[0], values[1], ... as format_fixed_point
// edits them, one after another from `out`, up to the first whose field is
// of another length: gives how many were edited, each w characters long.
// `out` holds values.size() x w + fixed_field_capacity characters (what
// lies after the last field edited is undefined).
std::size_t format_fixed_point_fields(std::span<const double> values, int width, int decimals,
                                      char* out);

// The number a fixed-point field with d decimals holds: the value rounded as
// the field rounds it, read back (the double nearest to the field's
// decimal; no negative zero). NaN for infinity and NaN, whose field is
// asterisks.
double fixed_point_value(double value, int decimals);
// fixed_point_value of each value, in place.
void fixed_point_values(std::span<double> values, int decimals);

// The fixed-point field of a plain decimal token, [sign] digits [. digits]
// with at most 9 integer digits after its leading zeros and at most
// `decimals` decimals, built from its digits, and its value (the nearest
// double). The double lies within 1e-7 of the token's value, so its exact
// decimal value rounded to `decimals` decimals is the token's value: the
// field is the one format_fixed_point gives for it. Gives the field's length
// in `out` (fixed_field_capacity characters), or 0 when the token is not of
// that form or its field would not fit the width.
std::size_t format_plain_decimal(std::string_view token, int width, int decimals, char* out,
                                 double& value);

// Integer field of width w, right-justified; wider values are written in full.
std::string format_integer_field(std::int64_t value, int width);

// A free-form line item.
struct TextItem {
  std::string_view text;
};
using FreeFormItem = std::variant<TextItem, std::int32_t, double>;

// The 24-character field of a real on a free-form line.
std::string format_free_form_real(double value);
// The 12-character field of an integer on a free-form line.
std::string format_free_form_integer(std::int32_t value);

// A whole free-form line (without its line end). Text items are written with
// their full length; the first item, when it is a text, gets a leading blank.
std::string compose_free_form_line(const std::vector<FreeFormItem>& items);

}  // namespace textio
