// The check of an IES (LM-63) file: the identifier and keyword lines, the
// TILT line, the numeric lines, the angles and the candela values.
#pragma once

#include "check/finding.h"
#include "textio/free_form_reader.h"

namespace check {

// Reads the file as the IES reader does (keyword lines up to TILT=, the
// TILT=INCLUDE block, the ten and the three values, the two angle lists and
// the candela values as one stream) and adds what is wrong to `findings`,
// going on past every fault it can.
void check_ies(textio::RecordSource& source, Findings& findings);

}  // namespace check
