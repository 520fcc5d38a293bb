// Reading a EULUMDAT file's head and angle lists (the first pass of the fill).
#pragma once

#include <cstdint>

#include "eulumdat/layout.h"
#include "textio/free_form_reader.h"

namespace eulumdat {

// One number from the next non-empty line; the rest of that line is passed
// over. A comma between two digits is a decimal point (7,5 is 7.5).
std::int32_t read_integer_line(textio::RecordSource& source);
double read_real_line(textio::RecordSource& source);
// The same into a target that a null value (a lone comma) leaves unchanged.
void read_real_line(textio::RecordSource& source, double& target);

// Reads lines 1 to the last gamma angle into a record. No value is checked.
EulumdatRecord read_eulumdat_record(textio::RecordSource& source);

}  // namespace eulumdat
