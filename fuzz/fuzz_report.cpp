// The report on arbitrary input bytes, in memory: the light distribution of
// either kind of file, its figures and notes, and the text, JSON and CSV
// forms.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "photometry/loaders.h"
#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/photometry_report.h"
#include "report/text_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::MemorySource input(fuzz_support::records_of(data, size));
  fuzz_support::run([&] {
    const report::PhotometryReport result =
        report::checked_report_on(photometry::read_distribution(input));
    static_cast<void>(report::report_lines("in", result));
    static_cast<void>(report::json_object("in", &result, {}));
    static_cast<void>(report::csv_row("in", &result, {}));
  });
  return 0;
}
