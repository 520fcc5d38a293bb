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

// Reads the file up to the last candela value, echoing every record from
// line 2 up to the TILT line and the two factor lines to the console. Refuses
// (console line, stop) a file that declares no vertical or no horizontal
// angle.
IesPhotometry read_ies_photometry(textio::RecordSource& source);

constexpr std::string_view not_type_c_message = " IES file should be type C photometry";

// Refuses (console line, stop) what cannot be converted: photometry other
// than type C, and vertical angles that do not start at 0.
void check_ies_photometry(const IesPhotometry& photometry);

}  // namespace ies
