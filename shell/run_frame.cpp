/*
 * Provides the pieces of one operation run: the console banner, the dispatch to the fill or the
 * conversion, and fixed-width file names. Names are blank-padded strings of set length, so an
 * input name is padded or cut to 12 before its suffix goes on.
 */
#include "shell/run_frame.h"

#include "eulumdat/gamma_completion.h"
#include "ies/conversion.h"
#include "textio/console.h"

namespace shell {
namespace {

std::string box_line(std::string_view inner) {
  std::string line = "@";
  line += inner;
  // The 53 includes the leading '@', so with the closing '@' each box line is 54 wide like the
  // frame; longer text is cut.
  line.resize(53, ' ');
  line += '@';
  return line;
}

}  // namespace

std::string output_name_for(Operation operation, std::string_view input_name) {
  std::string name(input_name);
  name.resize(input_name_length, ' ');
  // "a.ldt" becomes "a.ldt", 7 blanks and "f", then blanks up to 40.
  name += operation == Operation::fill ? "f" : ".ldt";
  name.resize(output_name_length, ' ');
  return name;
}

std::string original_name_of(std::string_view file) {
  const std::size_t slash = file.find_last_of('/');
  std::string base(slash == std::string_view::npos ? file : file.substr(slash + 1));
  if (base.size() < input_name_length) base.resize(input_name_length, ' ');
  // A base of 12 to 57 characters stays whole; a longer one is cut to 57.
  if (base.size() > 57) base.resize(57);
  return base;
}

void write_banner() {
  const std::string frame(54, '@');
  const std::string empty = box_line("");
  const std::string lines[] = {
      std::string(4, ' '),
      std::string(4, ' '),
      frame,
      empty,
      box_line(std::string(18, ' ') + "Kelvark"),
      empty,
      box_line(" Fills EULUMDAT files to gamma 180 with zero values"),
      box_line(" and converts IES type C files to EULUMDAT format"),
      empty,
      frame,
      std::string(),
  };
  for (const std::string& line : lines) textio::write_console_info({textio::TextItem{line}});
}

void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name) {
  write_banner();
  // Only the conversion receives original_name.
  if (operation == Operation::fill) {
    eulumdat::fill_with_zeros(output_name, input_name);
  } else {
    ies::convert_ies_to_eulumdat(output_name, input_name, original_name);
  }
  textio::write_console_info({textio::TextItem{"Computation completed"}});
}

}  // namespace shell
