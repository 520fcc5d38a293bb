// Reading an IES (LM-63) file for conversion.
#pragma once

#include <string_view>

#include "ies/photometry.h"
#include "textio/free_form_reader.h"

namespace ies {

// True when the record, after leading blanks, begins with "TILT=" in any case.
bool is_tilt_line(std::string_view record);
// True for a TILT line whose value, trimmed, is INCLUDE in any case.
bool tilt_is_included(std::string_view tilt_record);

// What a reader may check once the numeric line is read, before any angle or
// candela value: the counts and the photometric type are in.
using CountsCheck = void (*)(const IesPhotometry& photometry);

// Reads the file up to the last candela value, echoing every record from
// line 2 up to the TILT line and the two factor lines to the console. Refuses
// (console line, stop) a file that declares no vertical or no horizontal
// angle, then calls `check_counts` where given.
IesPhotometry read_ies_photometry(textio::RecordSource& source, CountsCheck check_counts = nullptr);

constexpr std::string_view not_type_c_message = " IES file should be type C photometry";

// Refuses (console line, stop) what cannot be converted: photometry other
// than type C, and vertical angles that do not start at 0.
void check_ies_photometry(const IesPhotometry& photometry);

}  // namespace ies
