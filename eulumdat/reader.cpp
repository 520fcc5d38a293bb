#include "eulumdat/reader.h"

namespace eulumdat {
namespace {

constexpr textio::FreeFormOptions number_line_options{true};

void skip_text_lines(textio::RecordSource& source, std::int64_t count) {
  std::string_view record;
  for (std::int64_t i = 0; i < count; ++i) {
    if (!source.next_record(record)) source.fail(24);
  }
}

// Appends one value per line; the list grows with what the file holds, never
// with what it declares.
void read_angle_lines(textio::RecordSource& source, std::int32_t count,
                      std::vector<double>& angles) {
  for (std::int32_t i = 0; i < count; ++i) angles.push_back(read_real_line(source));
}

}  // namespace

std::int32_t read_integer_line(textio::RecordSource& source) {
  std::int32_t value = 0;
  textio::FreeFormRead(source, number_line_options).read(value);
  return value;
}

double read_real_line(textio::RecordSource& source) {
  double value = 0.0;
  read_real_line(source, value);
  return value;
}

void read_real_line(textio::RecordSource& source, double& target) {
  textio::FreeFormRead(source, number_line_options).read(target);
}

EulumdatRecord read_eulumdat_record(textio::RecordSource& source) {
  EulumdatRecord record;
  skip_text_lines(source, 1);
  record.type_indicator = read_integer_line(source);
  record.symmetry_indicator = read_integer_line(source);
  record.c_plane_count = read_integer_line(source);
  record.c_plane_spacing = read_real_line(source);
  record.gamma_count = read_integer_line(source);
  record.gamma_spacing = read_real_line(source);
  skip_text_lines(source, head_text_lines);
  record.lamp_set_count = read_integer_line(source);
  if (record.lamp_set_count > 0) {
    skip_text_lines(source, std::int64_t{record.lamp_set_count} * lamp_set_lines);
  }
  skip_text_lines(source, direct_ratio_lines);
  read_angle_lines(source, record.c_plane_count, record.c_angles);
  read_angle_lines(source, record.gamma_count, record.gamma_angles);
  return record;
}

}  // namespace eulumdat
