// The check on arbitrary input bytes: it reads every kind of damaged file on
// past its faults, and must end on each without a crash, a hang or memory
// growing beyond what the file holds.
#include <cstddef>
#include <cstdint>

#include "check/file_check.h"
#include "fuzz_support.h"
#include "textio/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz_support::scratch_file("in.check");
  fuzz_support::write_input(input, data, size);
  textio::set_console_quiet(true);
  fuzz_support::run([&] { static_cast<void>(check::check_file(input)); });
  return 0;
}
