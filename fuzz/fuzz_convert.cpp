// The conversion on arbitrary input bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "ies/conversion.h"
#include "textio/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz_support::scratch_file("in.ies");
  const std::string output = fuzz_support::scratch_file("in.ies.ldt");
  fuzz_support::write_input(input, data, size);
  textio::set_console_quiet(true);
  fuzz_support::run([&] { ies::convert_ies_to_eulumdat(output, input, "in.ies      "); });
  return 0;
}
