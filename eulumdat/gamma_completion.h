// Completing a EULUMDAT file to gamma 180 with zero intensities.
#pragma once

#include <cstdint>
#include <string_view>

#include "eulumdat/layout.h"
#include "textio/free_form_reader.h"
#include "textio/record_sink.h"

namespace eulumdat {

enum class CompletionDecision {
  already_complete,  // the last gamma angle is 180 or more
  not_allowed,       // no sound completion exists
  fill,
};

struct CompletionPlan {
  CompletionDecision decision = CompletionDecision::not_allowed;
  std::int32_t added_gamma_count = 0;
  std::int32_t output_gamma_count = 0;
};

// Why a complete file is not filled; the run ends as a refusal does, but a
// batch counts it as success.
constexpr std::string_view already_complete_message =
    "no need to fill, file already complete to gamma=180";

// The gamma step of the added angles: the file's spacing, or 5 degrees where
// the file gives 0.
double fill_step_of(double gamma_spacing);

// How many gamma angles to add: 180 minus the last angle, cut to whole
// degrees, divided by the step and cut again (87.5 by 2.5 adds 36 angles,
// ending at 177.5). Refuses a file without gamma angles, with a negative step,
// or whose counts would leave the 32-bit range.
CompletionPlan plan_gamma_completion(const EulumdatRecord& record);

// The line count of the completed file; a symmetry indicator outside 0 to 4
// counts as no stored plane.
std::int64_t completed_line_count(const EulumdatRecord& record, const CompletionPlan& plan);

// The report line's message when the second pass reads other numbers than
// the first: the file was rewritten between the passes.
constexpr std::string_view input_changed_message =
    "input file changed while it was read, unit %d, file %s";

// The second pass: copies the file from `input` to `output` in fixed-width
// fields, writing the output gamma count on line 6, the added angles after the
// gamma angles and `added_gamma_count` zeros after each stored plane. Refuses
// (console line, stop) a symmetry indicator outside 0 to 4 once the added
// angles are written. Every number of lines 2 to 7, line 26 and the two angle
// lists must be the one `judged` holds (the first pass's record, which the
// plan rests on): a number read otherwise ends the pass before its line is
// written, as condition 39 of the input with input_changed_message.
void write_completed_copy(textio::RecordSource& input, textio::RecordSink& output,
                          const EulumdatRecord& judged, const CompletionPlan& plan);

// Both passes and the decision between them on one input: reads `input`,
// decides, refuses (console line, stop) what is not filled, then rewinds
// `input` and copies it to `output`.
void fill_records(textio::RereadableSource& input, textio::RecordSink& output);

// The whole operation on units 6 (output, opened first) and 5 (input). The
// first pass, the decision and the second pass read one open input file.
void fill_with_zeros(std::string_view output_name, std::string_view input_name);

}  // namespace eulumdat
