// The conversion on arbitrary input bytes, in memory.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "ies/conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::MemorySource input(fuzz_support::records_of(data, size));
  fuzz_support::BoundedSink output;
  fuzz_support::run([&] { ies::convert_records(input, output, "in.ies      "); });
  return 0;
}
