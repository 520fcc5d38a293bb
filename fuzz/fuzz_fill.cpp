// The fill on arbitrary input bytes.
#include <cstddef>
#include <cstdint>

#include "eulumdat/gamma_completion.h"
#include "fuzz_support.h"
#include "textio/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz_support::scratch_file("in.ldt");
  const std::string output = fuzz_support::scratch_file("in.ldtf");
  fuzz_support::write_input(input, data, size);
  textio::set_console_quiet(true);
  fuzz_support::run([&] { eulumdat::fill_with_zeros(output, input); });
  return 0;
}
