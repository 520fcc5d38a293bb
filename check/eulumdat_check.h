// The check of a EULUMDAT file's structure, angles and data.
#pragma once

#include "check/finding.h"
#include "textio/free_form_reader.h"

namespace check {

// Walks the file line by line as the readers do (the layout table, the
// number rules of the number lines) and adds what is wrong to `findings`.
// It goes on past every fault it can; it stops where the file ends, and
// before a part whose line count depends on a count it could not read.
void check_eulumdat(textio::RecordSource& source, Findings& findings);

}  // namespace check
