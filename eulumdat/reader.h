// Reading a EULUMDAT file's head and angle lists (the first pass of the fill).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eulumdat/layout.h"
#include "textio/free_form_reader.h"

namespace eulumdat {

// Number lines: a comma between two digits is a decimal point.
constexpr textio::FreeFormOptions number_line_options{true};

// One number from the next non-empty line; the rest of that line is passed
// over. A comma between two digits is a decimal point (7,5 is 7.5).
std::int32_t read_integer_line(textio::RecordSource& source);
double read_real_line(textio::RecordSource& source);
// The same into a target that a null value (a lone comma) leaves unchanged.
void read_real_line(textio::RecordSource& source, double& target);

// Reads lines 1 to the last gamma angle into a record. No value is checked.
EulumdatRecord read_eulumdat_record(textio::RecordSource& source);

constexpr std::string_view not_allowed_message = "not allowed input file";

// A whole file as read: the numbers, the texts of lines 1 and 8 to 25 and of the
// lamp sets, and the intensities of the stored planes, plane after plane.
struct EulumdatFile {
  EulumdatRecord record;
  std::string identification;               // line 1
  std::vector<std::string> head_texts;      // lines 8 to 25
  std::vector<std::string> lamp_set_texts;  // 26a to 26f of each set
  std::vector<double> intensities;
};

// What a reader may check once the counts are read (lines 1 to 6: the
// symmetry indicator, Mc and Ng), before any angle or intensity.
using CountsCheck = void (*)(const EulumdatRecord& record);

// Reads a whole file. The intensities are read as the fill copies them: one
// variable, so that a line holding only a null value repeats the intensity
// before it. Calls `check_counts` where given once line 6 is read. Refuses
// (console line, stop) a symmetry indicator outside 0 to 4.
EulumdatFile read_eulumdat_file(textio::RecordSource& source, CountsCheck check_counts = nullptr);

}  // namespace eulumdat
