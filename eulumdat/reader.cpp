/*
 * Reads a file by walking file_layout in order, sizing each section from the counts read earlier
 * in the same walk. read_sections serves both the record-only first pass and the whole-file read;
 * only the whole-file read keeps texts and intensities. Number lines go through the free-form
 * reader with number_line_options.
 */
#include "eulumdat/reader.h"

#include <algorithm>

#include "textio/run_end.h"

namespace eulumdat {
namespace {

void skip_text_lines(textio::RecordSource& source, std::int64_t count) {
  std::string_view record;
  for (std::int64_t i = 0; i < count; ++i) {
    // A file that ends early fails as end of file and does not give back fewer lines.
    if (!source.next_record(record)) source.fail(textio::IoCondition::end_of_file);
  }
}

// Appends one value per line; the list grows with what the file holds, never
// with what it declares.
void read_angle_lines(textio::RecordSource& source, std::int64_t count,
                      std::vector<double>& angles) {
  for (std::int64_t i = 0; i < count; ++i) angles.push_back(read_real_line(source));
}

void read_text_lines(textio::RecordSource& source, std::int64_t count,
                     std::vector<std::string>& texts) {
  for (std::int64_t i = 0; i < count; ++i) texts.push_back(textio::read_text_field(source));
}

void read_intensities(textio::RecordSource& source, const EulumdatRecord& record,
                      std::vector<double>& intensities) {
  const std::optional<std::int64_t> planes =
      stored_plane_count(record.symmetry_indicator, record.c_plane_count);
  // The refusal comes before any intensity line is read.
  if (!planes) textio::refuse_run(not_allowed_message);
  // One variable across all lines, so a null value repeats the intensity before it.
  double intensity = 0.0;
  // A negative Ng or Mc makes the bound 0 or less, so nothing is read; P 13 and Ng 19 read 247
  // lines.
  for (std::int64_t i = 0; i < *planes * std::max(record.gamma_count, 0); ++i) {
    read_real_line(source, intensity);
    intensities.push_back(intensity);
  }
}

// Walks the layout: the numbers into the record, and with `whole` also the
// texts and the intensities; without it the walk ends before the intensities.
// `check_counts` (where given) sees the record once Ng is read.
void read_sections(textio::RecordSource& source, EulumdatRecord& record, EulumdatFile* whole,
                   CountsCheck check_counts) {
  for (const Section& section : file_layout) {
    // The counts are recomputed for each section from the record as read so far, so n, Mc, Ng and
    // the symmetry indicator always size the sections after them; the sections read before them
    // are counted as PerCount::none.
    const std::int64_t lines = line_count(section, counts_of(record));
    if (section.integer_field != nullptr) {
      record.*section.integer_field = read_integer_line(source);
      if (section.item == Item::gamma_count && check_counts != nullptr) check_counts(record);
    } else if (section.real_field != nullptr) {
      record.*section.real_field = read_real_line(source);
    } else if (section.item == Item::c_angles) {
      read_angle_lines(source, lines, record.c_angles);
    } else if (section.item == Item::gamma_angles) {
      read_angle_lines(source, lines, record.gamma_angles);
    } else if (section.item == Item::intensities) {
      // The intensities are the last section, so without `whole` the walk reads nothing after the
      // gamma angles.
      if (whole != nullptr) read_intensities(source, record, whole->intensities);
    } else if (whole != nullptr && section.item == Item::identification) {
      whole->identification = textio::read_text_field(source);
    } else if (whole != nullptr && section.item == Item::head_texts) {
      read_text_lines(source, lines, whole->head_texts);
    } else if (whole != nullptr && section.item == Item::lamp_sets) {
      read_text_lines(source, lines, whole->lamp_set_texts);
    } else {
      // The direct ratios always end up here; without `whole` the texts do too, read and dropped.
      skip_text_lines(source, lines);
    }
  }
}

}  // namespace

std::int32_t read_integer_line(textio::RecordSource& source) {
  std::int32_t value = 0;
  // A null value leaves `value` at 0.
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
  read_sections(source, record, nullptr, nullptr);
  return record;
}

EulumdatFile read_eulumdat_file(textio::RecordSource& source, CountsCheck check_counts) {
  EulumdatFile file;
  read_sections(source, file.record, &file, check_counts);
  return file;
}

}  // namespace eulumdat
