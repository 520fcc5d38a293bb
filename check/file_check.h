// `noctarix-cli check`: is this photometry file sound? The findings of one
// file, each with the line where its value stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "photometry/light_distribution.h"
#include "textio/free_form_reader.h"

namespace check {

struct FileCheck {
  std::optional<photometry::FileKind> kind;  // empty: neither kind
  std::vector<Finding> findings;         // in line order

  std::int64_t count(Severity severity) const;
};

// Reads the file named `file` on the input unit and checks it. The kind is
// told by the content as the report tells it; a first line that is an IES
// identifier also makes an IES file (one without a TILT= line). A EULUMDAT
// file without errors is then loaded as a light distribution, and its head
// compared with the report's figures of it. A failure to open or read the
// file ends it as in the other operations.
FileCheck check_file(std::string_view file);

// The same on a file's records from any source (a text in memory).
FileCheck check_records(textio::RereadableSource& input);

}  // namespace check
