// The floor of a line-by-line rewrite: reads every record of a file and writes
// it back unchanged, through the same record I/O as the real programs.
#include <cstdio>
#include <string_view>

#include "textio/run_end.h"
#include "textio/text_unit.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: noctarix-copy INPUT OUTPUT\n", stderr);
    return 2;
  }
  const textio::RunOutcome outcome = textio::run_guarded([&] {
    textio::TextUnit& in = textio::open_text_unit(textio::input_unit, argv[1]);
    textio::TextUnit& out = textio::open_text_unit(textio::output_unit, argv[2]);
    std::string_view record;
    while (in.next_record(record)) out.write_record(record);
    textio::close_text_unit(textio::input_unit);
    textio::close_text_unit(textio::output_unit);
  });
  return outcome.end == textio::RunEnd::success ? 0 : 1;
}
