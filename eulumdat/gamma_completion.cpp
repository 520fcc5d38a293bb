#include "eulumdat/gamma_completion.h"

#include <array>
#include <cmath>
#include <limits>

#include "eulumdat/reader.h"
#include "textio/characters.h"
#include "textio/console.h"
#include "textio/field_writers.h"
#include "textio/io_failure.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace eulumdat {
namespace {

constexpr int integer_width = 3;
constexpr int real_width = 8;
constexpr int real_decimals = 2;

void copy_text_lines(textio::RecordSource& input, textio::RecordSink& output, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    textio::write_text_field(output, textio::read_text_field(input));
  }
}

void write_real(textio::RecordSink& output, double value) {
  textio::write_fixed_point(output, value, real_width, real_decimals);
}

std::int32_t copy_integer_line(textio::RecordSource& input, textio::RecordSink& output) {
  const std::int32_t value = read_integer_line(input);
  textio::write_integer_field(output, value, integer_width);
  return value;
}

// Copies one real line into a field of width 8 with 2 decimals, reading it
// into `value` (a null value leaves it as it was). A line that holds one
// plain decimal is edited from its digits, the field format_fixed_point
// would give; any other line goes through the free-form read.
void copy_real_line(textio::RecordSource& input, textio::RecordSink& output, double& value) {
  std::string_view record;
  if (!input.next_record(record)) input.fail(textio::IoCondition::end_of_file);
  std::array<char, textio::fixed_field_capacity> field;
  const std::size_t length = textio::format_plain_decimal(
      textio::trim_blanks_and_tabs(record), real_width, real_decimals, field.data(), value);
  if (length > 0) {
    output.write_record(std::string_view(field.data(), length));
    return;
  }
  textio::FreeFormRead(input, number_line_options, record).read(value);
  write_real(output, value);
}

double copy_real_line(textio::RecordSource& input, textio::RecordSink& output) {
  double value = 0.0;
  copy_real_line(input, output, value);
  return value;
}

[[noreturn]] void refuse_input() { textio::refuse_run(not_allowed_message); }

// Copies the lines of a section, keeping the numbers that later sections
// depend on.
void copy_section(textio::RecordSource& input, textio::RecordSink& output, const Section& section,
                  std::int64_t lines, EulumdatRecord& read) {
  if (section.integer_field != nullptr) {
    read.*section.integer_field = copy_integer_line(input, output);
  } else if (section.real_field != nullptr) {
    read.*section.real_field = copy_real_line(input, output);
  } else if (section.kind == LineKind::text) {
    copy_text_lines(input, output, lines);
  } else {
    for (std::int64_t i = 0; i < lines; ++i) copy_real_line(input, output);
  }
}

// The gamma angles read, then the added ones: the last angle read plus the
// step, added again for each further line.
void copy_gamma_angles(textio::RecordSource& input, textio::RecordSink& output, std::int64_t lines,
                       double step, std::int32_t added_gamma_count) {
  double gamma = 0.0;
  for (std::int64_t i = 0; i < lines; ++i) gamma = copy_real_line(input, output);
  for (std::int32_t i = 0; i < added_gamma_count; ++i) {
    gamma += step;
    write_real(output, gamma);
  }
}

// Each stored plane's intensities, then its zeros. Refuses a symmetry
// indicator outside 0 to 4.
void copy_intensities(textio::RecordSource& input, textio::RecordSink& output,
                      const EulumdatRecord& read, std::int32_t added_gamma_count) {
  const std::optional<std::int64_t> planes =
      stored_plane_count(read.symmetry_indicator, read.c_plane_count);
  if (!planes) refuse_input();
  // Every added intensity is the same field.
  const std::string zero = textio::format_fixed_point(0.0, real_width, real_decimals);
  // One variable carries the intensities from line to line and from plane to
  // plane, so a line holding only a null value repeats the intensity before it.
  double intensity = 0.0;
  for (std::int64_t plane = 0; plane < *planes; ++plane) {
    for (std::int32_t i = 0; i < read.gamma_count; ++i) copy_real_line(input, output, intensity);
    output.write_record_copies(zero, added_gamma_count);
  }
}

}  // namespace
double fill_step_of(double gamma_spacing) { return gamma_spacing == 0.0 ? 5.0 : gamma_spacing; }

CompletionPlan plan_gamma_completion(const EulumdatRecord& record) {
  constexpr double int32_max = std::numeric_limits<std::int32_t>::max();
  CompletionPlan plan;
  if (record.gamma_count <= 0 || record.gamma_angles.empty()) return plan;
  const double last_gamma = record.gamma_angles.back();
  if (last_gamma >= 180.0) {
    plan.decision = CompletionDecision::already_complete;
    return plan;
  }
  if (record.gamma_spacing < 0.0) return plan;
  const double whole_degrees = std::trunc(180.0 - last_gamma);
  if (whole_degrees > int32_max) return plan;
  const double added = std::trunc(whole_degrees / fill_step_of(record.gamma_spacing));
  if (added > int32_max - record.gamma_count) return plan;
  plan.decision = CompletionDecision::fill;
  plan.added_gamma_count = static_cast<std::int32_t>(added);
  plan.output_gamma_count = record.gamma_count + plan.added_gamma_count;
  return plan;
}

std::int64_t completed_line_count(const EulumdatRecord& record, const CompletionPlan& plan) {
  LayoutCounts counts = counts_of(record);
  counts.gamma_angles = plan.output_gamma_count;
  return file_line_count(counts);
}

void write_completed_copy(textio::RecordSource& input, textio::RecordSink& output,
                          std::int32_t output_gamma_count, std::int32_t added_gamma_count) {
  // The numbers as this pass reads them: its own counts give the lines to copy.
  EulumdatRecord read;
  for (const Section& section : file_layout) {
    const std::int64_t lines = line_count(section, counts_of(read));
    switch (section.item) {
      case Item::gamma_count:
        // Line 6 carries the new count; the count read gives the lines to copy.
        read.gamma_count = read_integer_line(input);
        textio::write_integer_field(output, output_gamma_count, integer_width);
        break;
      case Item::gamma_angles:
        copy_gamma_angles(input, output, lines, fill_step_of(read.gamma_spacing),
                          added_gamma_count);
        break;
      case Item::intensities:
        copy_intensities(input, output, read, added_gamma_count);
        break;
      default:
        copy_section(input, output, section, lines, read);
        break;
    }
  }
}

void fill_with_zeros(std::string_view output_name, std::string_view input_name) {
  textio::TextUnit& output = textio::open_text_unit(textio::output_unit, output_name);
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, input_name);
  textio::refuse_if_same_file(input.identity(), output.identity());
  const EulumdatRecord record = read_eulumdat_record(input);

  const CompletionPlan plan = plan_gamma_completion(record);
  if (plan.decision == CompletionDecision::already_complete) {
    textio::decline_run(already_complete_message);
  }
  if (plan.decision == CompletionDecision::not_allowed) refuse_input();
  if (completed_line_count(record, plan) > max_output_lines) {
    textio::refuse_run(oversized_output_message);
  }

  // The second pass reads the file the first pass read, from its start.
  input.rewind();
  write_completed_copy(input, output, plan.output_gamma_count, plan.added_gamma_count);
  textio::close_text_unit(textio::input_unit);
  textio::close_text_unit(textio::output_unit);
}

}  // namespace eulumdat
