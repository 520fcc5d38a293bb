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

// Reads one real line into `value` (a null value leaves it as it was) and
// puts its field of width 8 with 2 decimals into `field`, giving the field's
// length. A line that holds one plain decimal is edited from its digits, the
// field format_fixed_point would give; any other line goes through the
// free-form read.
std::size_t read_real_field(textio::RecordSource& input, double& value,
                            std::array<char, textio::fixed_field_capacity>& field) {
  std::string_view record;
  if (!input.next_record(record)) input.fail(textio::IoCondition::end_of_file);
  // Most lines hold their number alone, with nothing to trim.
  const bool padded =
      !record.empty() && (textio::is_blank(record.front()) || textio::is_blank(record.back()));
  const std::size_t length =
      textio::format_plain_decimal(padded ? textio::trim_blanks_and_tabs(record) : record,
                                   real_width, real_decimals, field.data(), value);
  if (length > 0) return length;
  textio::FreeFormRead(input, number_line_options, record).read(value);
  return textio::format_fixed_point(value, real_width, real_decimals, field.data());
}

// Copies one real line, reading it into `value`.
void copy_real_line(textio::RecordSource& input, textio::RecordSink& output, double& value) {
  std::array<char, textio::fixed_field_capacity> field;
  const std::size_t length = read_real_field(input, value, field);
  output.write_record(std::string_view(field.data(), length));
}

// The report of a file whose second pass reads another number than the first:
// condition 39 of the input, with its own message.
[[noreturn]] void fail_input_changed(textio::RecordSource& input) {
  try {
    input.fail(textio::IoCondition::read_error);
  } catch (textio::IoFailure& failure) {
    failure.message = input_changed_message;
    throw;
  }
  // Every source's fail throws; this keeps the promise should one not.
  throw textio::IoFailure{textio::IoCondition::read_error, 0, {}, input_changed_message};
}

// Both passes read a file the same way, so an unchanged file gives the same
// numbers (NaN counts as equal to NaN here).
bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The second pass's copy of a number line: read, compared with the number the
// first pass read there, and written only then.
std::int32_t copy_judged_integer_line(textio::RecordSource& input, textio::RecordSink& output,
                                      std::int32_t judged) {
  const std::int32_t value = read_integer_line(input);
  if (value != judged) fail_input_changed(input);
  textio::write_integer_field(output, value, integer_width);
  return value;
}

double copy_judged_real_line(textio::RecordSource& input, textio::RecordSink& output,
                             double judged) {
  double value = 0.0;
  std::array<char, textio::fixed_field_capacity> field;
  const std::size_t length = read_real_field(input, value, field);
  if (!same_number(value, judged)) fail_input_changed(input);
  output.write_record(std::string_view(field.data(), length));
  return value;
}

// Copies angle line `index` of a list, which must be the angle the first pass
// read there.
double copy_judged_angle(textio::RecordSource& input, textio::RecordSink& output,
                         const std::vector<double>& judged, std::int64_t index) {
  if (index >= static_cast<std::int64_t>(judged.size())) fail_input_changed(input);
  return copy_judged_real_line(input, output, judged[static_cast<std::size_t>(index)]);
}

[[noreturn]] void refuse_input() { textio::refuse_run(not_allowed_message); }

// Copies the lines of a section, keeping the numbers that later sections
// depend on; each number must be the one the first pass read.
void copy_section(textio::RecordSource& input, textio::RecordSink& output, const Section& section,
                  std::int64_t lines, const EulumdatRecord& judged, EulumdatRecord& read) {
  if (section.integer_field != nullptr) {
    read.*section.integer_field =
        copy_judged_integer_line(input, output, judged.*section.integer_field);
  } else if (section.real_field != nullptr) {
    read.*section.real_field = copy_judged_real_line(input, output, judged.*section.real_field);
  } else if (section.item == Item::c_angles) {
    for (std::int64_t i = 0; i < lines; ++i) copy_judged_angle(input, output, judged.c_angles, i);
  } else if (section.kind == LineKind::text) {
    copy_text_lines(input, output, lines);
  } else {
    for (std::int64_t i = 0; i < lines; ++i) {
      double value = 0.0;
      copy_real_line(input, output, value);
    }
  }
}

// The gamma angles read, each the one the first pass read, then the added
// ones: the last angle read plus the step, added again for each further line.
void copy_gamma_angles(textio::RecordSource& input, textio::RecordSink& output, std::int64_t lines,
                       const EulumdatRecord& judged, std::int32_t added_gamma_count) {
  double gamma = 0.0;
  for (std::int64_t i = 0; i < lines; ++i) {
    gamma = copy_judged_angle(input, output, judged.gamma_angles, i);
  }
  const double step = fill_step_of(judged.gamma_spacing);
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
                          const EulumdatRecord& judged, const CompletionPlan& plan) {
  // The numbers as this pass reads them, each checked against the judged
  // record as it is read, so the counts that give the lines to copy are the
  // ones the plan was made for.
  EulumdatRecord read;
  for (const Section& section : file_layout) {
    const std::int64_t lines = line_count(section, counts_of(read));
    switch (section.item) {
      case Item::gamma_count:
        // Line 6 carries the new count; the count read gives the lines to copy.
        read.gamma_count = read_integer_line(input);
        if (read.gamma_count != judged.gamma_count) fail_input_changed(input);
        textio::write_integer_field(output, plan.output_gamma_count, integer_width);
        break;
      case Item::gamma_angles:
        copy_gamma_angles(input, output, lines, judged, plan.added_gamma_count);
        break;
      case Item::intensities:
        copy_intensities(input, output, read, plan.added_gamma_count);
        break;
      default:
        copy_section(input, output, section, lines, judged, read);
        break;
    }
  }
}

void fill_records(textio::RereadableSource& input, textio::RecordSink& output) {
  const EulumdatRecord record = read_eulumdat_record(input);
  const CompletionPlan plan = plan_gamma_completion(record);
  if (plan.decision == CompletionDecision::already_complete) {
    textio::decline_run(already_complete_message);
  }
  if (plan.decision == CompletionDecision::not_allowed) refuse_input();
  if (completed_line_count(record, plan) > max_output_lines) {
    textio::refuse_run(oversized_output_message);
  }
  // The second pass reads the input again from its start.
  input.rewind();
  write_completed_copy(input, output, record, plan);
}

void fill_with_zeros(std::string_view output_name, std::string_view input_name) {
  textio::TextUnit& output = textio::open_text_unit(textio::output_unit, output_name);
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, input_name);
  textio::refuse_if_same_file(input.identity(), output.identity());
  // Both passes read the one open input file.
  fill_records(input, output);
  textio::close_text_unit(textio::input_unit);
  textio::close_text_unit(textio::output_unit);
}

}  // namespace eulumdat
