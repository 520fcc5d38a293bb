// The fill on arbitrary input bytes.
#include <cstddef>
#include <cstdint>

#include "eulumdat/gamma_completion.h"
#include "eulumdat/reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz_support::scratch_file("in.ldt");
  const std::string output = fuzz_support::scratch_file("in.ldtf");
  fuzz_support::write_input(input, data, size);
  textio::set_console_quiet(true);
  fuzz_support::run([&] {
    textio::TextUnit& out = textio::open_text_unit(textio::output_unit, output);
    textio::TextUnit& in = textio::open_text_unit(textio::input_unit, input);
    const eulumdat::EulumdatRecord record = eulumdat::read_eulumdat_record(in);
    textio::close_text_unit(textio::input_unit);
    const eulumdat::CompletionPlan plan = eulumdat::plan_gamma_completion(record);
    if (plan.decision != eulumdat::CompletionDecision::fill) return;
    if (plan.added_gamma_count > fuzz_support::max_output_lines) return;
    textio::TextUnit& again = textio::open_text_unit(textio::input_unit, input);
    eulumdat::write_completed_copy(again, out, plan.output_gamma_count, plan.added_gamma_count);
  });
  return 0;
}
