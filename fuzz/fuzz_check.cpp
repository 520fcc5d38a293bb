// The check on arbitrary input bytes, in memory, and its two outputs: it
// reads every kind of damaged file on past its faults, and must end on each
// without a crash, a hang or memory growing beyond what the file holds.
#include <cstddef>
#include <cstdint>

#include "check/check_output.h"
#include "check/file_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::MemorySource input(fuzz_support::records_of(data, size));
  fuzz_support::run([&] {
    const check::FileCheck result = check::check_records(input);
    static_cast<void>(check::check_lines("in", result));
    static_cast<void>(check::check_json("in", &result, {}));
  });
  return 0;
}
