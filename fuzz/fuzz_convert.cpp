// The conversion on arbitrary input bytes.
#include <cstddef>
#include <cstdint>

#include "eulumdat/layout.h"
#include "fuzz_support.h"
#include "ies/conversion.h"
#include "ies/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz_support::scratch_file("in.ies");
  const std::string output = fuzz_support::scratch_file("in.ies.ldt");
  fuzz_support::write_input(input, data, size);
  textio::set_console_quiet(true);
  fuzz_support::run([&] {
    textio::TextUnit& in = textio::open_text_unit(textio::input_unit, input);
    const ies::IesPhotometry photometry = ies::read_ies_photometry(in);
    textio::close_text_unit(textio::input_unit);
    ies::check_ies_photometry(photometry);
    const ies::Symmetry symmetry = ies::choose_symmetry(photometry);
    const std::int64_t lines = symmetry.c_plane_count + photometry.vertical_angle_count +
                               symmetry.planes_written * photometry.vertical_angle_count;
    if (lines > fuzz_support::max_output_lines) return;
    textio::TextUnit& out = textio::open_text_unit(textio::output_unit, output);
    ies::write_converted_eulumdat(out, photometry, symmetry, "in.ies      ");
  });
  return 0;
}
