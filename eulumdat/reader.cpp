#include "eulumdat/reader.h"

namespace eulumdat {
namespace {

constexpr textio::FreeFormOptions number_line_options{true};

void skip_text_lines(textio::RecordSource& source, std::int64_t count) {
  std::string_view record;
  for (std::int64_t i = 0; i < count; ++i) {
    if (!source.next_record(record)) source.fail(textio::IoCondition::end_of_file);
  }
}

// Appends one value per line; the list grows with what the file holds, never
// with what it declares.
void read_angle_lines(textio::RecordSource& source, std::int64_t count,
                      std::vector<double>& angles) {
  for (std::int64_t i = 0; i < count; ++i) angles.push_back(read_real_line(source));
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
  for (const Section& section : file_layout) {
    if (section.item == Item::intensities) break;
    const std::int64_t lines = line_count(section, counts_of(record));
    if (section.integer_field != nullptr) {
      record.*section.integer_field = read_integer_line(source);
    } else if (section.real_field != nullptr) {
      record.*section.real_field = read_real_line(source);
    } else if (section.item == Item::c_angles) {
      read_angle_lines(source, lines, record.c_angles);
    } else if (section.item == Item::gamma_angles) {
      read_angle_lines(source, lines, record.gamma_angles);
    } else {
      skip_text_lines(source, lines);
    }
  }
  return record;
}

}  // namespace eulumdat
