// The fill's two passes and its decision on arbitrary input bytes, in memory.
#include <cstddef>
#include <cstdint>

#include "eulumdat/gamma_completion.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::MemorySource input(fuzz_support::records_of(data, size));
  fuzz_support::BoundedSink output;
  fuzz_support::run([&] { eulumdat::fill_records(input, output); });
  return 0;
}
